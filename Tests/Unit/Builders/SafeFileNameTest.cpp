#include "Builders/SafeFileName.hpp"

#include "Utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace SafeFileName = Tavro::Builders::SafeFileName;
using TavroTest::Utf8;

TEST(SafeFileName, NamesTheFileSystemRefusesAreMadeAcceptable) {
    struct Case {
        std::u16string name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {u"plain name", "plain name"},
        {u"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {u"tab\there\nline\x7f", "tab_here_line_"},
        {u"ends. . ..", "ends"},
        // Device names, whatever the letter case and the extension; names that only begin like one stay.
        {u"CON", "CON_"},
        {u"con.txt", "con_.txt"},
        {u"Nul.tar.gz", "Nul_.tar.gz"},
        {u"aux ", "aux_"},
        {u"prn . ", "prn_"},
        {u"COM1", "COM1_"},
        {u"lpt9.mod", "lpt9_.mod"},
        {u"COM0", "COM0"},
        {u"LPT10", "LPT10"},
        {u"CONSOLE", "CONSOLE"},
        {u"NUL_", "NUL_"},
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(SafeFileName::Make(GS::UniString(c.name), 64)), c.expected) << Utf8(GS::UniString(c.name));
}

TEST(SafeFileName, ACutKeepsSurrogatePairsWholeAndLeavesNoTrailingDot) {
    EXPECT_EQ(Utf8(SafeFileName::Make(GS::UniString(u"abc\U0001F600"), 4)), "abc");
    EXPECT_EQ(Utf8(SafeFileName::Make(GS::UniString(u"ab. cd"), 4)), "ab");
}

} // namespace
