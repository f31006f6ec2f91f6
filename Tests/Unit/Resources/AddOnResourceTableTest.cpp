/*
 * Looks up entries of the add-on's built-in resource table and compares them with the texts,
 * layouts and ids the add-on relies on. Lookups go through ResourceTableLookup, by kind of
 * resource and id, and give an empty result when nothing fits. The icon is read from the table
 * directly.
 */
#include "ResourceTableLookup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

const TavroResourceTable* Table() {
    return &TavroAddOnResourceTable;
}

struct ListText {
    std::int32_t list;
    std::int32_t index;
    const char* text;
};

// Expected place and text of one dialog item, in the order left, top, width, height.
struct ItemLayout {
    const char* kind;
    std::int32_t left, top, width, height;
    const char* text;
};

void ExpectItems(const ResourceDialog& dialog, const std::vector<ItemLayout>& expected) {
    // Guards the indexing below. A failed ASSERT leaves only this function, and the calling test
    // carries on.
    ASSERT_EQ(dialog.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Names the item in failure messages, counting from 1, so index 0 is reported as "item 1".
        SCOPED_TRACE("item " + std::to_string(i + 1));
        const ResourceDialogItem& item = dialog.items[i];
        EXPECT_EQ(item.kind, expected[i].kind);
        EXPECT_EQ(item.left, expected[i].left);
        EXPECT_EQ(item.top, expected[i].top);
        EXPECT_EQ(item.width, expected[i].width);
        EXPECT_EQ(item.height, expected[i].height);
        EXPECT_EQ(item.text, expected[i].text);
    }
}

} // namespace

TEST(AddOnResourceTable, StringListsHoldTheAddOnAndMenuTexts) {
    const ListText texts[] = {
        {32000, 1, "Tavro AddOn"},
        {32000, 2, "Tavro3D Add-On v1.0.10"},
        {32505, 1, "Tavro"},
        {32505, 2, "Launch Tavro (Beta)"},
    };
    for (const ListText& expected : texts)
        EXPECT_EQ(ResourceTableLookup::FindStringListItem(Table(), expected.list, expected.index),
                  expected.text);

    // Items count from 1. List 32000 has two, so 0 and 3 lie just outside on either side. An
    // unknown list and a null table give an empty result too.
    EXPECT_EQ(ResourceTableLookup::FindStringListItem(Table(), 32000, 0), std::nullopt);
    EXPECT_EQ(ResourceTableLookup::FindStringListItem(Table(), 32000, 3), std::nullopt);
    EXPECT_EQ(ResourceTableLookup::FindStringListItem(Table(), 31999, 1), std::nullopt);
    EXPECT_EQ(ResourceTableLookup::FindStringListItem(nullptr, 32000, 1), std::nullopt);
}

TEST(AddOnResourceTable, NativePaletteHasItsFiveItems) {
    const auto dialog = ResourceTableLookup::FindDialog(Table(), 32505);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->type, "Palette");
    EXPECT_EQ(dialog->title, "Tavro");
    EXPECT_EQ(dialog->width, 240);
    EXPECT_EQ(dialog->height, 200);
    ExpectItems(*dialog, {
                             {"Button", 20, 20, 200, 25, "Generate Plan"},
                             {"Button", 20, 50, 200, 25, "Download"},
                             {"Button", 20, 80, 200, 25, "Upload"},
                             {"LeftText", 20, 120, 200, 50, ""},
                             {"LeftText", 20, 175, 200, 20, ""},
                         });
}

TEST(AddOnResourceTable, BrowserPaletteIsGrowableAndFilledByItsBrowser) {
    const auto dialog = ResourceTableLookup::FindDialog(Table(), 32500);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->type, "Palette");
    EXPECT_EQ(dialog->title, "Tavro - Generate Plan");
    EXPECT_EQ(dialog->width, 450);
    EXPECT_EQ(dialog->height, 180);
    EXPECT_NE(std::find(dialog->flags.begin(), dialog->flags.end(), "grow"), dialog->flags.end());
    // The browser starts at 0, 0 and has the dialog's own size of 450 by 180, so it covers the
    // whole palette.
    ExpectItems(*dialog, {{"Browser", 0, 0, 450, 180, ""}});

    // Ids are looked up per kind: 32000 exists as a string list but not as a dialog.
    EXPECT_FALSE(ResourceTableLookup::FindDialog(Table(), 32000));
}

TEST(AddOnResourceTable, IdentifierAndIcon) {
    const auto id = ResourceTableLookup::FindAddOnId(Table(), 32500);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->developerId, 0x54415652u);
    EXPECT_EQ(id->localId, 0x00000001u);
    // 32505 is taken by a string list and a dialog, yet there is no identifier under it.
    EXPECT_FALSE(ResourceTableLookup::FindAddOnId(Table(), 32505));

    ASSERT_EQ(Table()->iconCount, 1u);
    const TavroIconResource& icon = Table()->icons[0];
    // Makes sure that the comparison of eight bytes stays inside the icon and that data follows
    // them.
    ASSERT_GT(icon.size, 8u);
    // These eight bytes are the signature that opens a PNG file.
    EXPECT_EQ(std::memcmp(icon.bytes, "\x89PNG\r\n\x1a\n", 8), 0);
}
