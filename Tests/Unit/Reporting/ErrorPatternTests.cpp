/*
 * Checks the rules that turn an error message into a pattern: quoted text becomes <name>,
 * hexadecimal text in braces <guid>, and a free-standing number <N>. A table of messages tests
 * NormalizeErrorMessage, which takes a GS::UniString. The remaining tests call
 * ErrorPatternScanner::Normalize on plain bytes, first against regular expressions and then with
 * very long input.
 */
#include "Core/ErrorAggregation.hpp"
#include "Core/ErrorPatternScanner.hpp"

#include <gtest/gtest.h>
#include <random>
#include <regex>

namespace {

struct PatternCase {
    const char* message;
    const char* pattern;
};

// GoogleTest finds this by name to describe a parameter. Bytes from 0x80 up are written as hex,
// such as \xfc, so that the test output stays ASCII. The cast to unsigned char keeps such bytes
// from turning negative.
void PrintTo(const PatternCase& c, std::ostream* out) {
    for (const char* p = c.message; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte < 0x80)
            *out << *p;
        else
            *out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
    }
}

class NormalizeTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(NormalizeTest, GivesThePattern) {
    const GS::UniString message(GetParam().message, CC_Default);
    EXPECT_EQ(ErrorAggregation::NormalizeErrorMessage(message).ToCStr().Get(),
              std::string(GetParam().pattern));
}

// Empty quotes are not a name, so in ''a' the first quote stays and the scan resumes at the
// second, giving '<name>. Braces are handled before numbers, so {12} is a <guid>. In {{ab} the
// first brace has no hex digit after it and stays. A number next to a letter or underscore is
// kept, but a minus sign is not part of it, so -12 gives -<N>.
INSTANTIATE_TEST_SUITE_P(
    Messages, NormalizeTest,
    ::testing::Values(PatternCase{"Failed to create wall 12", "Failed to create wall <N>"},
                      PatternCase{"wall 7 failed: error -2130313112", "wall <N> failed: error -<N>"},
                      PatternCase{"3.5 m", "<N>.<N> m"},
                      PatternCase{"Layer 'Tavro Walls' not found", "Layer <name> not found"},
                      PatternCase{"Layer \"Tavro Walls\" not found", "Layer <name> not found"},
                      PatternCase{"Zone 'A 12' at \"B 7\"", "Zone <name> at <name>"},
                      PatternCase{"Quote 'x\"y\" z'", "Quote <name>"}, PatternCase{"'it''s'", "<name><name>"},
                      PatternCase{"''a'", "'<name>"},
                      PatternCase{"empty '' and \"\" stay", "empty '' and \"\" stay"},
                      PatternCase{"Unclosed 'quote 5", "Unclosed 'quote <N>"},
                      PatternCase{"Element {3F2504E0-4F89-11D3-9A0C-0305E82C3301} missing",
                                  "Element <guid> missing"},
                      PatternCase{"Element 3F2504E0-4F89-11D3-9A0C-0305E82C3301 missing",
                                  "Element 3F2504E0-4F89-11D3-9A0C-0305E82C3301 missing"},
                      PatternCase{"id 1234-abcd-5678", "id <N>-abcd-<N>"},
                      PatternCase{"{12} {} {xyz} {{ab}", "<guid> {} {xyz} {<guid>"},
                      PatternCase{"Wall12 failed, _12, 12a, -12", "Wall12 failed, _12, 12a, -<N>"},
                      PatternCase{"Path C:\\Data\\2024\\plan1.json", "Path C:\\Data\\<N>\\plan1.json"},
                      PatternCase{"Wand \xFC 5 \xFC"
                                  "7",
                                  "Wand \xFC <N> \xFC<N>"}, // only ASCII letters are word characters
                      PatternCase{"", ""}));

// The scanner against the regular expressions it replaces, on many generated messages.
TEST(ErrorPatternScanner, MatchesTheRegularExpressions) {
    // Every + asks for at least one character, which is why empty quotes and empty braces stay.
    const std::regex single("'[^']+'"), dbl("\"[^\"]+\""), guid("\\{[0-9A-Fa-f-]+\\}"), number("\\b\\d+\\b");
    // Few characters, mostly ones with a meaning in the rules, so that short random messages often
    // contain quotes, braces and numbers that touch or overlap.
    const std::string alphabet = "aZ_F19 0'\"{}-.\xFC";
    // The fixed seed gives the same messages on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 4000; ++round) {
        std::string message;
        // Lengths run from 0 to 23, so empty messages are covered.
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i)
            message += alphabet[random() % alphabet.size()];

        // The order of the passes is part of the rule, since each one sees the output of those
        // before it. With numbers first, {12} would become {<N>} and no longer match the guid
        // expression.
        std::string expected = std::regex_replace(message, single, "<name>");
        expected = std::regex_replace(expected, dbl, "<name>");
        expected = std::regex_replace(expected, guid, "<guid>");
        expected = std::regex_replace(expected, number, "<N>");
        ASSERT_EQ(ErrorPatternScanner::Normalize(message), expected) << "message: " << message;
    }
}

// One quoted text of four million characters and then 200,000 separate numbers. A matcher that
// recursed for each character or match could run out of stack here.
TEST(ErrorPatternScanner, LongMessagesNeedNoDeepStack) {
    const std::string quoted = "'" + std::string(4'000'000, 'x') + "'";
    EXPECT_EQ(ErrorPatternScanner::Normalize(quoted), "<name>");

    std::string numbers;
    for (int i = 0; i < 200'000; ++i)
        numbers += "12 ";
    std::string patterns;
    for (int i = 0; i < 200'000; ++i)
        patterns += "<N> ";
    EXPECT_EQ(ErrorPatternScanner::Normalize(numbers), patterns);
}

} // namespace
