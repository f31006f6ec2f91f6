/*
 * Covers GS::UniString as UTF-16 text: conversion from and to bytes, searching and editing, and
 * the Printf directives. Lengths and positions count UTF-16 units, not bytes or characters. Byte
 * strings given without CC_UTF8 are read in the default single-byte code page, so the tests name
 * the encoding wherever UTF-8 is meant.
 */
#include "UniString.hpp"

#include <gtest/gtest.h>

namespace {

TEST(UniString, CountsUtf16UnitsAndRoundTripsUtf8) {
    // "Zürich €" plus a character outside the basic plane (two UTF-16 units).
    const char* utf8 = "Z\xC3\xBCrich \xE2\x82\xAC\xF0\x9F\x8F\xA0";
    GS::UniString text(utf8, CC_UTF8);
    // Six units for the word, one for the space, one for the euro sign and two for the surrogate
    // pair.
    EXPECT_EQ(text.GetLength(), 10u);
    EXPECT_STREQ(text.ToCStr(0, MaxUSize, CC_UTF8).Get(), utf8);
    EXPECT_EQ(text.GetSubstring(0, 6), GS::UniString("Z\xFCrich"));
}

TEST(UniString, DefaultEncodingIsLossySingleByte) {
    GS::UniString text("Caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5", CC_UTF8); // é and € are in the code page, 日 is not
    // The euro sign becomes the single byte 0x80, and a character the code page lacks becomes a
    // question mark.
    EXPECT_STREQ(text.ToCStr().Get(), "Caf\xE9 \x80 ?");
    EXPECT_EQ(GS::UniString("Caf\xE9"), GS::UniString("Caf\xC3\xA9", CC_UTF8));
}

// 0xC3 needs a continuation byte, so it becomes one replacement character and the bracket after it
// is kept. The cut-off pair 0xE2 0x82 at the end becomes a single one, giving 5 units in all.
TEST(UniString, InvalidUtf8BecomesReplacementCharacters) {
    GS::UniString text("a\xC3(b\xE2\x82", CC_UTF8);
    EXPECT_EQ(text.GetLength(), 5u);
    EXPECT_EQ(text[1], u'\xFFFD');
    EXPECT_EQ(text[2], u'(');
}

TEST(UniString, Utf8OfARangeAndOfLoneSurrogates) {
    // The literal is split before "cd" because c and d are hexadecimal digits and would otherwise
    // join the escape \xA0.
    const GS::UniString text("ab\xC3\xBC\xF0\x9F\x8F\xA0" "cd", CC_UTF8); // a b ü, a pair, c d
    EXPECT_STREQ(text.ToCStr(2, 3, CC_UTF8).Get(), "\xC3\xBC\xF0\x9F\x8F\xA0");
    EXPECT_STREQ(text.ToCStr(5, MaxUSize, CC_UTF8).Get(), "cd");
    // The text has 7 units, so a start at 9 gives an empty string and no error.
    EXPECT_STREQ(text.ToCStr(9, 2, CC_UTF8).Get(), "");
    // Written as numbers because half a surrogate pair is no valid character. Each lone half comes
    // out as the UTF-8 form of U+FFFD.
    const char16_t lone[] = {u'x', 0xD83C, u'y', 0xDFE0, 0};
    EXPECT_STREQ(GS::UniString(lone).ToCStr(0, MaxUSize, CC_UTF8).Get(), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
}

TEST(UniString, TextOperations) {
    GS::UniString text("Tavro Unit A-1");
    EXPECT_TRUE(text.BeginsWith("Tavro Unit "));
    EXPECT_TRUE(text.EndsWith("A-1"));
    EXPECT_FALSE(text.EndsWith("A-1 and more"));
    EXPECT_EQ(text.FindFirst("Unit"), 6u);
    EXPECT_EQ(text.FindFirst("Room"), MaxUIndex);
    EXPECT_EQ(text.FindLast(u'-'), 12u);
    EXPECT_EQ(text.ToLowerCase(), GS::UniString("tavro unit a-1"));
    EXPECT_EQ(text.ToUpperCase(), GS::UniString("TAVRO UNIT A-1"));
    // ReplaceAll and Trim change the string itself, hence the copy. ReplaceAll returns the number
    // of replacements.
    GS::UniString replaced = text;
    EXPECT_EQ(replaced.ReplaceAll(" ", "_"), 2u);
    EXPECT_EQ(replaced, GS::UniString("Tavro_Unit_A-1"));
    EXPECT_EQ(text.GetSubstring(40, 3), GS::UniString());
    GS::UniString padded("  \t x \r\n");
    padded.Trim();
    EXPECT_EQ(padded, GS::UniString("x"));
}

struct PrintfCase {
    const char* name;
    GS::UniString result;
    const char* expected;
};

TEST(UniString, PrintfDirectives) {
    GS::UniString wide("Gr\xC3\xBC\xC3\x9F" "e", CC_UTF8);
    // The formatting runs while the array is built and the loop only compares. 0x81060068 is
    // 2164654184 unsigned, which as a signed 32-bit value is 2164654184 - 4294967296 =
    // -2130313112. %T takes a UniString through ToPrintf and keeps its non-ASCII characters.
    const PrintfCase cases[] = {
        {"s", GS::UniString::Printf("[%s] %s", "INFO", "Tag"), "[INFO] Tag"},
        {"d", GS::UniString::Printf("%d", static_cast<Int32>(0x81060068)), "-2130313112"},
        {"u", GS::UniString::Printf("%u", 4000000000u), "4000000000"},
        {"ld", GS::UniString::Printf("%ld", -5L), "-5"},
        {"lld", GS::UniString::Printf("%lld", -9000000000LL), "-9000000000"},
        {"llu", GS::UniString::Printf("%llu", 18000000000000000000ULL), "18000000000000000000"},
        {".3f", GS::UniString::Printf("%.3f ms", 1.23456), "1.235 ms"},
        {"08X", GS::UniString::Printf("%08X", 0x2B5E6u), "0002B5E6"},
        {"08lx", GS::UniString::Printf("user-%08lx", 177638UL), "user-0002b5e6"},
        {"percent", GS::UniString::Printf("100%% done"), "100% done"},
        {"width", GS::UniString::Printf("[%5d|%-4s]", 42, "ab"), "[   42|ab  ]"},
        {"T", GS::UniString::Printf("name: %T!", wide.ToPrintf()), "name: Gr\xC3\xBC\xC3\x9F" "e!"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.result.ToCStr(0, MaxUSize, CC_UTF8).Get(), c.expected) << c.name;
}

} // namespace
