/*
 * Calls SentryLogger directly, without a server, and checks the values it builds: the anonymous
 * user id, the host's version and the aggregated event. HostDriver stands in for the system and
 * the host, supplying names or making a chosen call fail. The event test fills an
 * ErrorAggregationContext by hand, has it turned into a tree of sentry values and reads that tree
 * back before releasing it.
 */
#include "Core/ErrorAggregation.hpp"
#include "Core/SentryLogger.hpp"
#include "HostDriver.hpp"
#include "WindowsDriver.hpp"

#include <Windows.h>
#include <gtest/gtest.h>

namespace {

GS::UniString U(const char* text) {
    return GS::UniString(text);
}

// One computer name and the user id expected for it. The name also becomes the name of the test
// case, so it may hold only letters and digits.
struct UserIdCase {
    const char* name;
    std::optional<std::string> computerName; // none: the name cannot be read
    const char* userId;
};

// Makes GoogleTest print the case's name instead of the raw bytes of the struct.
void PrintTo(const UserIdCase& c, std::ostream* out) {
    *out << c.name;
}

class AnonymousUserIdTest : public ::testing::TestWithParam<UserIdCase> {
protected:
    // The computer name is state of the whole program, so each case puts the usual one back for
    // the tests that follow.
    void TearDown() override { HostDriver::SetComputerName(std::string("TAVRO-TEST")); }
};

TEST_P(AnonymousUserIdTest, HashesTheComputerName) {
    if (GetParam().computerName)
        HostDriver::SetComputerName(*GetParam().computerName);
    else
        HostDriver::FailNthCall("GetComputerNameA", 1, static_cast<GSErrCode>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SentryLogger::GetAnonymousUserId().ToCStr().Get(), std::string(GetParam().userId));
}

// The short names show the arithmetic: start at 5381 (0x1505), then multiply by 33 and add the
// character. "A" gives 5381 * 33 + 65 = 177638 = 0x2b5e6. The byte E9 counts as -23 and gives
// 177550 = 0x2b58e; counted as 233 it would give another id. Windows limits these names to 15
// characters, so 16 don't fit and lead to the same "unknown" id as a failed call.
INSTANTIATE_TEST_SUITE_P(
    Names, AnonymousUserIdTest,
    ::testing::Values(UserIdCase{"OneLetter", std::string("A"), "user-0002b5e6"},
                      UserIdCase{"Empty", std::string(""), "user-00001505"},
                      UserIdCase{"HighCharacterCountsNegative", std::string("\xE9"), "user-0002b58e"},
                      UserIdCase{"FifteenCharacters", std::string("ABCDEFGHIJKLMNO"), "user-8eb4349d"},
                      UserIdCase{"TooLongForTheBuffer", std::string("ABCDEFGHIJKLMNOP"), "user-unknown"},
                      UserIdCase{"Unreadable", std::nullopt, "user-unknown"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SentryLoggerContext, UnknownReleaseWhenTheHostCannotTellIt) {
    EXPECT_EQ(SentryLogger::GetArchicadVersion(), U("29"));
    // The version was read successfully just before. "Unknown" can only follow if the host is
    // asked again on each call instead of the first answer being kept.
    HostDriver::FailNthCall("ACAPI_GetReleaseNumber", 1, APIERR_GENERAL);
    EXPECT_EQ(SentryLogger::GetArchicadVersion(), U("Unknown"));
}

TEST(SentryLoggerEvent, AggregatedEventListsGroupsInFirstRecordedOrder) {
    ErrorAggregation::ErrorAggregationContext context;
    context.operationName = U("Zone Import");
    context.totalItems = 4;
    context.successCount = 1;
    context.skippedCount = 1;
    // Names in single and in double quotes both become <name>, so Kitchen, Hall and Bath share one
    // pattern although they come from two categories. The space error between them forms the
    // second group.
    context.AddError(U("ZoneBuilder"), U("zone 'Kitchen' failed"), U(""));
    context.AddError(U("SpaceReader"), U("space 12 missing"), U("ctx"));
    context.AddError(U("ZoneBuilder"), U("zone \"Hall\" failed"), U(""));
    context.AddError(U("ZoneCategory"), U("zone 'Bath' failed"), U(""));

    sentry_value_t event = SentryLogger::BuildAggregatedEvent(context, context.patterns);
    EXPECT_STREQ(sentry_value_as_string(sentry_value_get_by_key(event, "message")),
                 "Zone Import: 4 errors (2 patterns) - 1/4 items succeeded");
    // sentry_value_get_by_key and sentry_value_get_by_index return borrowed values. They belong to
    // the event and must not be released one by one.
    const sentry_value_t tags = sentry_value_get_by_key(event, "tags");
    EXPECT_EQ(sentry_value_as_int32(sentry_value_get_by_key(tags, "skipped_count")), 1);
    EXPECT_EQ(sentry_value_as_int32(sentry_value_get_by_key(tags, "unique_error_patterns")), 2);

    const sentry_value_t groups =
        sentry_value_get_by_key(sentry_value_get_by_key(event, "extra"), "error_groups");
    ASSERT_EQ(sentry_value_get_length(groups), 2u);
    const sentry_value_t first = sentry_value_get_by_index(groups, 0);
    EXPECT_STREQ(sentry_value_as_string(sentry_value_get_by_key(first, "pattern")), "zone <name> failed");
    EXPECT_EQ(sentry_value_as_int32(sentry_value_get_by_key(first, "count")), 3);
    const sentry_value_t categories = sentry_value_get_by_key(first, "categories");
    ASSERT_EQ(sentry_value_get_length(categories), 2u);
    EXPECT_EQ(sentry_value_as_int32(sentry_value_get_by_key(categories, "ZoneBuilder")), 2);
    EXPECT_EQ(sentry_value_as_int32(sentry_value_get_by_key(categories, "ZoneCategory")), 1);
    // Index 2 is the third error of this group, which was the fourth one added to the context.
    const sentry_value_t sample = sentry_value_get_by_index(sentry_value_get_by_key(first, "samples"), 2);
    EXPECT_STREQ(sentry_value_as_string(sentry_value_get_by_key(sample, "message")), "zone 'Bath' failed");
    // Equal numbers alone would not prove how the value is stored, so the type is checked as well.
    EXPECT_EQ(sentry_value_get_type(sentry_value_get_by_key(sample, "timestamp")), SENTRY_VALUE_TYPE_INT64);
    EXPECT_EQ(sentry_value_as_int64(sentry_value_get_by_key(sample, "timestamp")),
              context.patterns.Get(U("zone <name> failed")).samples[2].timestamp);
    EXPECT_STREQ(
        sentry_value_as_string(sentry_value_get_by_key(sentry_value_get_by_index(groups, 1), "pattern")),
        "space <N> missing");
    // Releases the whole tree, and with it the strings and borrowed values read above, so it has
    // to come last.
    sentry_value_decref(event);
}

} // namespace
