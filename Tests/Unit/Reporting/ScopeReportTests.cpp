/*
 * Logs errors inside and outside an AggregationScope and checks what then reaches the loopback
 * server and the report lines. Data runs from Logger to the innermost scope open on the calling
 * thread, or straight out as a single event when there is none; a scope sends its collected errors
 * from its destructor. The tests therefore close their scopes first, mostly by ending a block, and
 * call EventsSinceStart afterwards. That call logs an error of its own, so it must not run on a
 * thread that still has a scope open.
 */
#include "ReportingTest.hpp"

#include "Core/ErrorAggregation.hpp"
#include "Core/Logger.hpp"
#include "HostDriver.hpp"

#include <algorithm>
#include <optional>
#include <thread>

using namespace ReportingTestSupport;
using ErrorAggregation::AggregationScope;

namespace {

using ScopeReportTest = ReportingTest;

GS::UniString U(const char* text) {
    return GS::UniString(text);
}

// Matches whole lines only, so a line with extra text before or after the expected one doesn't
// count.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// RapidJSON asserts when GetString is called on a value that is not a string. The placeholder
// turns a wrong type into an ordinary failed comparison that shows what happened.
std::string Text(const rapidjson::Value& value) {
    return value.IsString() ? value.GetString() : "<not a string>";
}

// Seven successes and three failures make up the announced total of 10. The three messages differ
// only in their number, so they fall into one pattern, which gives "3 errors (1 patterns) - 7/10".
TEST_F(ScopeReportTest, AClosingScopeSendsOneAggregatedEvent) {
    {
        AggregationScope scope(U("Wall Creation"), 10);
        for (int i = 0; i < 7; ++i)
            scope.RecordSuccess();
        for (int i = 0; i < 3; ++i) {
            // Logging the error and counting the failure are separate steps: the first fills the
            // error groups, the second only raises failed_count.
            Logger::Error(U("WallBuilder"), GS::UniString::Printf("Failed to create wall %d", i + 1));
            scope.RecordFailure();
        }
    }
    const auto events = EventsSinceStart();
    ASSERT_EQ(events.size(), 1u);
    const auto& event = events[0]->event;
    EXPECT_EQ(Text(event["message"]), "Wall Creation: 3 errors (1 patterns) - 7/10 items succeeded");
    EXPECT_EQ(Text(event["level"]), "error");

    const auto& tags = event["tags"];
    EXPECT_EQ(Text(tags["operation_type"]), "Wall Creation");
    EXPECT_EQ(tags["total_items"].GetInt(), 10);
    EXPECT_EQ(tags["success_count"].GetInt(), 7);
    EXPECT_EQ(tags["failed_count"].GetInt(), 3);
    EXPECT_EQ(tags["skipped_count"].GetInt(), 0);
    EXPECT_EQ(tags["unique_error_patterns"].GetInt(), 1);
    // These tags and the user id are not set by the scope. They show that an aggregated event
    // carries the same general data as a single one.
    EXPECT_EQ(Text(tags["archicad.version"]), "29");
    EXPECT_EQ(Text(tags["plugin.version"]), "1.0.10");
    EXPECT_EQ(Text(tags["platform"]), "Windows-Release");
    EXPECT_EQ(Text(event["user"]["id"]), ComputerUserId);

    const auto& groups = event["extra"]["error_groups"];
    ASSERT_EQ(groups.Size(), 1u);
    EXPECT_EQ(Text(groups[0]["pattern"]), "Failed to create wall <N>");
    EXPECT_EQ(groups[0]["count"].GetInt(), 3);
    EXPECT_EQ(groups[0]["categories"]["WallBuilder"].GetInt(), 3);
    // The group's pattern has lost the numbers, but its samples keep the original texts in the
    // order they were logged.
    const auto& samples = groups[0]["samples"];
    ASSERT_EQ(samples.Size(), 3u);
    EXPECT_EQ(Text(samples[2]["message"]), "Failed to create wall 3");
    EXPECT_EQ(Text(samples[2]["category"]), "WallBuilder");
    EXPECT_EQ(Text(samples[2]["context"]), "");
    EXPECT_TRUE(samples[2]["timestamp"].IsInt64());
    // The value must need more than 32 bits. A present-day Unix time in seconds, about 1.7
    // billion, would fail here, and so would a number cut to 32 bits.
    EXPECT_GT(samples[2]["timestamp"].GetInt64(), int64_t(0xFFFFFFFF));

    // Aggregation holds back only the separate events. Each error is still written to the report
    // as it happens.
    const auto lines = LinesSinceStart();
    EXPECT_TRUE(Contains(lines, "[ERROR] WallBuilder: Failed to create wall 1"));
    EXPECT_TRUE(Contains(
        lines, "[INFO] SentryLogger: Sent aggregated Sentry event: Wall Creation (3 errors, 1 patterns)"));
}

TEST_F(ScopeReportTest, ScopesBelongToTheirThread) {
    {
        AggregationScope scope(U("Zone Import"), 2);
        Logger::Error(U("ZoneBuilder"), U("zone 4 failed"));

        // Starts as true so that the check below passes only if the thread really ran and stored
        // false.
        bool otherThreadAggregates = true;
        std::vector<std::shared_ptr<TavroTest::SentryEnvelope>> whileOpen;
        std::thread other([&] {
            otherThreadAggregates = ErrorAggregation::IsAggregationActive();
            Logger::Error(U("Other"), U("from another thread"));
            // Fetched on this thread because the marker error must leave at once. On the main
            // thread the open scope would collect it, and it would not arrive as an event of its
            // own.
            whileOpen = EventsSinceStart();
        });
        // The lambda writes to locals of this block by reference, so they may be read only after
        // the join.
        other.join();

        EXPECT_FALSE(otherThreadAggregates);
        ASSERT_EQ(whileOpen.size(), 1u); // the other thread's error, and nothing of the open scope
        EXPECT_EQ(Text(whileOpen[0]->event["logger"]), "Other");
    }
    // Counts from the start of the test again, so the other thread's event comes back as number 0
    // and the scope's event is number 1.
    const auto events = EventsSinceStart();
    ASSERT_EQ(events.size(), 2u);
    const auto& groups = events[1]->event["extra"]["error_groups"];
    ASSERT_EQ(groups.Size(), 1u);
    EXPECT_EQ(Text(groups[0]["pattern"]), "zone <N> failed");
}

// The same call is made inside and after a scope. Inside, the context goes into the sample;
// outside, the event is sent without it.
TEST_F(ScopeReportTest, ContextReachesTheSampleOnlyInsideAScope) {
    {
        AggregationScope scope(U("Furniture Creation"), 1);
        Logger::ErrorWithContext(U("FurnitureBuilder"), U("chair failed"), U("template 'T1'"));
    }
    Logger::ErrorWithContext(U("FurnitureBuilder"), U("table failed"), U("template 'T2'"));

    const auto events = EventsSinceStart();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Text(events[0]->event["extra"]["error_groups"][0]["samples"][0]["context"]), "template 'T1'");
    const auto& single = events[1]->event;
    // A single event has an object with "formatted" as its message, whereas an aggregated event
    // has a plain string there.
    EXPECT_EQ(Text(single["message"]["formatted"]), "table failed");
    EXPECT_EQ(single.GetObject().FindMember("extra"), single.MemberEnd());
    // The context text, quotes and all: the payload's timestamps hold a "T2" from 20:00 on.
    EXPECT_EQ(events[1]->payload.find("'T2'"), std::string::npos);
}

// An error goes to the innermost open scope only. The inner scope is destroyed first, so its event
// arrives first, and the outer event holds just the one error logged before the inner scope
// opened.
TEST_F(ScopeReportTest, NestedScopesReportInnerFirstAndKeepTheirErrorsApart) {
    {
        AggregationScope outer(U("Outer"), 2);
        Logger::Error(U("A"), U("outer error"));
        {
            AggregationScope inner(U("Inner"), 1);
            Logger::Error(U("B"), U("inner error"));
        }
    }
    const auto events = EventsSinceStart();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Text(events[0]->event["tags"]["operation_type"]), "Inner");
    EXPECT_EQ(Text(events[1]->event["tags"]["operation_type"]), "Outer");
    EXPECT_EQ(events[1]->event["extra"]["error_groups"].Size(), 1u);
    EXPECT_EQ(Text(events[1]->event["extra"]["error_groups"][0]["pattern"]), "outer error");
}

TEST_F(ScopeReportTest, AnOuterScopeClosedFirstWarnsAndSendsNothing) {
    // The optionals allow the scopes to be destroyed in the wrong order, which nested blocks can't
    // do.
    std::optional<AggregationScope> outer, inner;
    outer.emplace(U("Outer"), 1);
    Logger::Error(U("A"), U("outer error"));
    inner.emplace(U("Inner"), 1);
    Logger::Error(U("B"), U("inner error 1"));
    // The inner scope is on top of the stack at this point, so closing the outer one only logs a
    // warning and its error is not sent.
    outer.reset();
    // The inner scope is still collecting: this error joins "inner error 1" under one pattern,
    // hence "2 errors (1 patterns)". No success was recorded, hence "0/1".
    Logger::Error(U("B"), U("inner error 2"));
    inner.reset();
    EXPECT_FALSE(ErrorAggregation::IsAggregationActive());

    const auto events = EventsSinceStart();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Text(events[0]->event["message"]), "Inner: 2 errors (1 patterns) - 0/1 items succeeded");
    EXPECT_TRUE(
        Contains(LinesSinceStart(), "[WARNING] ErrorAggregation: Destructor: context not at top of stack"));
}

// Counters alone don't cause an event; at least one logged error is needed.
TEST_F(ScopeReportTest, AScopeWithFailuresButNoErrorLineSendsNothing) {
    {
        AggregationScope scope(U("Wall Creation"), 3);
        scope.RecordFailure();
        scope.RecordSkipped();
    }
    EXPECT_TRUE(EventsSinceStart().empty());
}

TEST_F(ScopeReportTest, AnErrorOutsideAScopeIsOneEventWithItsTagsAndUser) {
    Logger::Error(U("LayerManager"), U("Layer 'Walls' could not be created: -2130313112"));

    const auto events = EventsSinceStart();
    ASSERT_EQ(events.size(), 1u);
    const auto& event = events[0]->event;
    EXPECT_EQ(Text(event["level"]), "error");
    EXPECT_EQ(Text(event["logger"]), "LayerManager");
    // Unlike a pattern, the text of a single event keeps its names and numbers.
    EXPECT_EQ(Text(event["message"]["formatted"]), "Layer 'Walls' could not be created: -2130313112");
    EXPECT_EQ(Text(event["tags"]["category"]), "LayerManager");
    EXPECT_EQ(Text(event["tags"]["plugin.version"]), "1.0.10");
    EXPECT_EQ(Text(event["tags"]["archicad.version"]), "29");
    EXPECT_EQ(Text(event["tags"]["platform"]), "Windows-Release");
    EXPECT_EQ(Text(event["user"]["id"]), ComputerUserId);
    EXPECT_EQ(Text(event["release"]), "tavro-archicad-plugin@1.0.10");
    EXPECT_EQ(Text(event["environment"]), "production");

    // Looks through the whole report rather than LinesSinceStart, because reporting starts only
    // once per program and its first lines may belong to an earlier test.
    for (const auto& line : HostDriver::ReportLines())
        EXPECT_EQ(line.text.find(DsnKey), std::string::npos) << line.text;
}

} // namespace
