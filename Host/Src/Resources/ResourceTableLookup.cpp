/*
 * Looks up string list items, dialogs and add-on identifiers in a resource table by their numeric
 * id. FindById does the search for all three; each public method then copies what it found into
 * standard library types, and a missing table or entry gives an empty optional.
 */
#include "ResourceTableLookup.hpp"

namespace {

template <typename Resource>
const Resource* FindById(const Resource* resources, std::size_t count, std::int32_t id) {
    // A linear scan in table order: with duplicate ids the first entry wins, and a count of zero
    // never touches the array.
    for (std::size_t i = 0; i < count; ++i) {
        if (resources[i].id == id)
            return &resources[i];
    }
    return nullptr;
}

} // namespace

std::optional<std::string> ResourceTableLookup::FindStringListItem(const TavroResourceTable* table,
                                                                   std::int32_t listId, std::int32_t index) {
    if (table == nullptr)
        return std::nullopt;
    const TavroStringListResource* list = FindById(table->stringLists, table->stringListCount, listId);
    // With three items, index 3 reads items[2], while 0 and 4 give nothing. The test against 1 is
    // needed because 0 would pass the upper bound and read items[-1].
    if (list == nullptr || index < 1 || static_cast<std::size_t>(index) > list->itemCount)
        return std::nullopt;
    return std::string(list->items[index - 1]);
}

std::optional<ResourceDialog> ResourceTableLookup::FindDialog(const TavroResourceTable* table,
                                                              std::int32_t dialogId) {
    if (table == nullptr)
        return std::nullopt;
    const TavroDialogResource* found = FindById(table->dialogs, table->dialogCount, dialogId);
    if (found == nullptr)
        return std::nullopt;
    // Flags and texts are copied into strings, so the result stays usable without the table.
    ResourceDialog dialog;
    dialog.id = found->id;
    dialog.type = found->type;
    for (std::size_t i = 0; i < found->flagCount; ++i)
        dialog.flags.emplace_back(found->flags[i]);
    dialog.left = found->left;
    dialog.top = found->top;
    dialog.width = found->width;
    dialog.height = found->height;
    dialog.title = found->title;
    for (std::size_t i = 0; i < found->itemCount; ++i) {
        const TavroDialogItem& item = found->items[i];
        // The values must follow the field order of ResourceDialogItem; swapping two of the
        // integers would still compile.
        dialog.items.push_back(
            {item.kind, item.left, item.top, item.width, item.height, item.font, item.text});
    }
    return dialog;
}

std::optional<ResourceAddOnId> ResourceTableLookup::FindAddOnId(const TavroResourceTable* table,
                                                                std::int32_t id) {
    if (table == nullptr)
        return std::nullopt;
    const TavroAddOnIdResource* found = FindById(table->addOnIds, table->addOnIdCount, id);
    if (found == nullptr)
        return std::nullopt;
    return ResourceAddOnId{found->developerId, found->localId};
}
