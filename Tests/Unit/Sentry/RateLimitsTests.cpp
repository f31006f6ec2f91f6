/*
 * Passes server answers straight to EventHoldBack, without client or network, and compares how
 * long events are held back. The cases settle which part of an answer counts: its status, its rate
 * limits or its Retry-After value.
 */
#include "RateLimits.hpp"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using TavroSentry::ServerAnswer;

struct HoldBackCase {
    const char* name;
    ServerAnswer answer;
    // In milliseconds, while the headers give seconds; 0 lets events go out at once.
    long long millis;
};

void PrintTo(const HoldBackCase& c, std::ostream* out) {
    *out << c.name;
}

class EventHoldBackTest : public ::testing::TestWithParam<HoldBackCase> {};

TEST_P(EventHoldBackTest, HoldsBackEventsForTheTimeThatCoversThem) {
    EXPECT_EQ(TavroSentry::EventHoldBack(GetParam().answer).count(), GetParam().millis);
}

// 24 * 60 * 60 * 1000, the longest hold: 100000 seconds are cut to 86400.
constexpr long long kDay = 86'400'000;

// Of several quotas the longest that covers events wins: 10 for error beats 5 for all categories,
// and 20 for transactions is passed over. Retry-After counts only without quotas, and a 429 with
// no readable time holds for a minute.
INSTANTIATE_TEST_SUITE_P(
    Answers, EventHoldBackTest,
    ::testing::Values(
        HoldBackCase{"OkWithoutHeaders", {200, {}, {}}, 0},
        HoldBackCase{"ErrorQuotaOnOk", {200, "3:error:organization", {}}, 3000},
        HoldBackCase{
            "LongestQuotaThatCoversEvents", {200, "10:error:org, 20:transaction:org, 5::org", {}}, 10000},
        HoldBackCase{"AllCategories", {429, "7::organization", {}}, 7000},
        HoldBackCase{"DefaultCategory", {200, "8:default;transaction:key", {}}, 8000},
        HoldBackCase{
            "ReasonAndNamespacesAreIgnored", {429, "4:error:organization:quota_exceeded:custom", {}}, 4000},
        HoldBackCase{"OtherCategoryOnlyIgnoresRetryAfter", {429, "60:transaction:key", "2700"}, 0},
        HoldBackCase{"UnreadableQuotaIsSkipped", {429, "soon:error:organization", {}}, 0},
        HoldBackCase{"QuotaCappedAtADay", {200, "100000:error:organization", {}}, kDay},
        HoldBackCase{"RetryAfterWithoutTheHeader", {429, {}, "2700"}, 2'700'000},
        HoldBackCase{"RetryAfterCappedAtADay", {429, {}, "90000"}, kDay},
        HoldBackCase{"TooManyWithoutHeadersIsAMinute", {429, {}, {}}, 60000},
        HoldBackCase{"UnreadableRetryAfterIsAMinute", {429, {}, "Wed, 21 Oct 2026 07:28:00 GMT"}, 60000},
        HoldBackCase{"RetryAfterOnUnavailable", {503, {}, "30"}, 30000},
        HoldBackCase{"ServerErrorWithoutHeaders", {500, {}, {}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
