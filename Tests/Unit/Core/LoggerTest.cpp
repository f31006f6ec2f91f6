/*
 * Writes through the static logger functions and compares the complete list of report lines, so an
 * extra line fails a test as surely as a missing one. The polygon error code check is a plain
 * function test and uses no host fixture.
 */
#include "Core/Logger.hpp"

#include "HostTest.hpp"

namespace {

using LoggerTest = TavroTest::HostTest;
using ::testing::ElementsAre;

TEST_F(LoggerTest, WritesAcceptedLevelsAsLiteralLines) {
    // This line is absent from the expected report: debug messages are dropped.
    Logger::Debug("TavroPalette", "Showing palette");
    Logger::Info("LayerManager", "Cache invalidated due to project change");
    Logger::Warning("ErrorAggregation", "Destructor: context not at top of stack");
    // The percent signs must come out unchanged, which fails if the message is ever used as a
    // printf format.
    Logger::Error("API", "100% of %s and %d failed");
    Logger::Log(static_cast<LogLevel>(7), "Tag", "odd level");
    EXPECT_THAT(ReportTexts(), ElementsAre("[INFO] LayerManager: Cache invalidated due to project change",
                                           "[WARNING] ErrorAggregation: Destructor: context not at top of stack",
                                           "[ERROR] API: 100% of %s and %d failed", "[UNKNOWN] Tag: odd level"));
    for (const auto& line : HostDriver::ReportLines())
        EXPECT_FALSE(line.alert);
}

TEST_F(LoggerTest, ErrorWithContextWritesTheLineWithoutTheContext) {
    Logger::ErrorWithContext("WallBuilder", "Failed to create wall", "wall 7");
    EXPECT_THAT(ReportTexts(), ElementsAre("[ERROR] WallBuilder: Failed to create wall"));
}

TEST_F(LoggerTest, LinesUseTheDefaultEncoding) {
    // The accented e becomes the single byte E9, while the Japanese character has no counterpart
    // in that encoding and turns into a question mark.
    Logger::Info("Tag", GS::UniString("Caf\xC3\xA9 \xE6\x97\xA5", CC_UTF8));
    EXPECT_THAT(ReportTexts(), ElementsAre("[INFO] Tag: Caf\xE9 ?"));
}

TEST(IsPolygonErrorCode, TrueOnlyForTheHostRange) {
    // The upper 16 bits decide: 0x8106 matches at both ends of the lower half, while 0x8107 and
    // 0x0106, which lacks the sign bit, do not.
    const std::pair<UInt32, bool> cases[] = {{0x81060069u, true}, {0x81060000u, true}, {0x8106FFFFu, true},
                                             {0x81060068u, true}, {0u, false},         {0x81070001u, false},
                                             {0x01060001u, false}, {0xFFFFFFFFu, false}};
    for (auto [code, expected] : cases)
        EXPECT_EQ(IsPolygonErrorCode(static_cast<Int32>(code)), expected) << std::hex << code;
}

} // namespace
