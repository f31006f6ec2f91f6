#include "Builders/FurniturePartName.hpp"

#include "Utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tavro::Builders::FurniturePartNames;
using TavroTest::Utf8;

TEST(FurniturePartName, PageNameIsMadeSafeAsAFileName) {
    struct Case {
        std::u16string name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {u"Chair", "Tavro - Chair"},
        {u"Sofa 3/2 \\ big: red", "Tavro - Sofa 3_2 _ big_ red"},
        {u"a/b\\c:d*e?f\"g<h>i|j", "Tavro - a_b_c_d_e_f_g_h_i_j"},
        {u"../../etc/passwd", "Tavro - ____etc_passwd"},
        {u"a...b", "Tavro - a_.b"},
        {u"tab\there\nline\x7f", "Tavro - tab_here_line_"},
        {u"Desk. . .", "Tavro - Desk"},
        {u"Bed.gsm", "Tavro - Bed_gsm"},
        {u"Bed.GSM. ", "Tavro - Bed_GSM"},
        {u"", "Tavro -"},
        {u"Lamp \u00e9\u00e8", "Tavro - Lamp \xc3\xa9\xc3\xa8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(FurniturePartNames::SafeName(GS::UniString(c.name))), c.expected);
}

TEST(FurniturePartName, LongNameIsCutWholeCharactersWithoutTrailingDots) {
    const GS::UniString safe = FurniturePartNames::SafeName(GS::UniString(std::u16string(400, u'x')));
    EXPECT_EQ(safe.GetLength(), FurniturePartNames::MaxLength);

    // "Tavro - " takes 8 units; a pair of surrogates across the cut is dropped whole.
    std::u16string paired(FurniturePartNames::MaxLength - 9, u'y');
    // With the prefix, 8 + (MaxLength - 9) units are used, so one is free while the emoji needs
    // two.
    paired += u"\U0001F600 tail";
    const GS::UniString cut = FurniturePartNames::SafeName(GS::UniString(paired));
    EXPECT_EQ(cut.GetLength(), FurniturePartNames::MaxLength - 1);
    EXPECT_EQ(cut.GetLast(), u'y');

    // Prefix and z's fill MaxLength - 2 units and the two spaces the rest, so the trailing trim
    // has to run after the cut.
    std::u16string dotted(FurniturePartNames::MaxLength - 10, u'z');
    dotted += u"  ....more";
    EXPECT_EQ(FurniturePartNames::SafeName(GS::UniString(dotted)).GetLast(), u'z');
}

TEST(FurniturePartName, TemplatesWithTheSameNameGetDistinctStableNames) {
    FurniturePartNames names;
    const GS::UniString first = names.NameFor("t1", "Chair");
    const GS::UniString second = names.NameFor("t2", "Chair");
    EXPECT_EQ(Utf8(first), "Tavro - Chair");
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.BeginsWith("Tavro - Chair ("));
    EXPECT_LE(second.GetLength(), first.GetLength() + 12) << "a short suffix";
    EXPECT_EQ(names.NameFor("t1", "Chair"), first);
    EXPECT_EQ(names.NameFor("t2", "Chair"), second);

    // The suffix comes from the id alone.
    FurniturePartNames other;
    other.NameFor("t9", "Chair");
    EXPECT_EQ(other.NameFor("t2", "Chair"), second);

    // Names that meet only once made safe, or differ only in letter case, are distinct too.
    const std::vector<GS::UniString> distinct = {
        first,
        second,
        names.NameFor("t3", "chair"),
        names.NameFor("t4", "A/B"),
        names.NameFor("t5", "A:B"),
        names.NameFor("t10", "A*B"),
        names.NameFor("t11", "a?b"),
        names.NameFor("t6", GS::UniString(std::u16string(300, u'L'))),
        names.NameFor("t7", GS::UniString(std::u16string(301, u'L'))),
        names.NameFor("t8", "Chair (" + second.GetSuffix(9))};
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        EXPECT_LE(distinct[i].GetLength(), FurniturePartNames::MaxLength);
        for (std::size_t j = i + 1; j < distinct.size(); ++j)
            EXPECT_FALSE(distinct[i].IsEqualIgnoreCase(distinct[j])) << Utf8(distinct[i]);
    }

    EXPECT_EQ(names.NameFor("t10", "A*B"), distinct[5]) << "one id keeps one name";

    names.Clear();
    EXPECT_EQ(Utf8(names.NameFor("t2", "Chair")), "Tavro - Chair");
}

} // namespace
