#include "Core/ErrorAggregation.hpp"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using ErrorAggregation::ErrorAggregationContext;

GS::UniString U(const char* text) {
    return GS::UniString(text);
}

TEST(AggregationContext, MessagesDifferingInANumberShareOnePattern) {
    ErrorAggregationContext context;
    context.AddError(U("WallBuilder"), U("wall 12 failed"), U(""));
    context.AddError(U("WallBuilder"), U("wall 7 failed"), U("segment 3"));

    ASSERT_EQ(context.patterns.GetSize(), 1u);
    const auto& data = context.patterns.Get(U("wall <N> failed"));
    EXPECT_EQ(data.count, 2u);
    ASSERT_EQ(data.samples.GetSize(), 2u);
    // Samples keep the original message with its number, while the key has <N> in its place.
    EXPECT_EQ(data.samples[0].message, U("wall 12 failed"));
    EXPECT_EQ(data.samples[1].context, U("segment 3"));
    EXPECT_EQ(data.categoryCounts.Get(U("WallBuilder")), 2u);
}

TEST(AggregationContext, SamplesStopAtFiveWhileCountsGoOn) {
    ErrorAggregationContext context;
    for (int i = 0; i < 7; ++i)
        context.AddError(i < 6 ? U("A") : U("B"), GS::UniString::Printf("item %d failed", i), U(""));

    const auto& data = context.patterns.Get(U("item <N> failed"));
    EXPECT_EQ(data.count, 7u);
    EXPECT_EQ(data.samples.GetSize(), 5u);
    EXPECT_EQ(data.samples[4].message, U("item 4 failed"));
    EXPECT_EQ(data.categoryCounts.Get(U("A")), 6u);
    EXPECT_EQ(data.categoryCounts.Get(U("B")), 1u);
}

TEST(AggregationContext, PatternsAndCategoriesKeepTheirFirstRecordedOrder) {
    // The inputs are deliberately out of alphabetical order, so a sorted container would fail. The
    // second "zeta" and the second "alpha" add no new pattern, which leaves four from six
    // messages.
    const char* messages[] = {"zeta 1", "alpha 'x'", "mid {AB-12}", "zeta 2", "omega", "alpha 'y'"};
    const char* categories[] = {"Zone", "Door", "Wall", "Alpha", "Slab", "Furniture"};
    ErrorAggregationContext context;
    for (int i = 0; i < 6; ++i)
        context.AddError(U(categories[i]), U(messages[i]), U(""));

    ASSERT_EQ(context.patternOrder.GetSize(), 4u);
    EXPECT_EQ(context.patternOrder[0], U("zeta <N>"));
    EXPECT_EQ(context.patternOrder[1], U("alpha <name>"));
    EXPECT_EQ(context.patternOrder[2], U("mid <guid>"));
    EXPECT_EQ(context.patternOrder[3], U("omega"));
    const auto& zeta = context.patterns.Get(U("zeta <N>"));
    // Messages 0 and 3 share this pattern, so its categories are Zone and then Alpha.
    ASSERT_EQ(zeta.categoryOrder.GetSize(), 2u);
    EXPECT_EQ(zeta.categoryOrder[0], U("Zone"));
    EXPECT_EQ(zeta.categoryOrder[1], U("Alpha"));
}

TEST(AggregationContext, SampleTimeIsMillisecondsSinceTheEpochInSixtyFourBits) {
    using namespace std::chrono;
    const auto now = [] {
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
    // The clock is read before and after AddError, so the stamp must fall between the two without
    // a guessed tolerance.
    const Int64 before = now();
    ErrorAggregationContext context;
    context.AddError(U("T"), U("m"), U(""));
    const Int64 after = now();

    const Int64 stamp = context.patterns.Get(U("m")).samples[0].timestamp;
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    // A 32-bit millisecond count ends about 49.7 days after the epoch, so a truncated stamp could
    // not pass this.
    EXPECT_GT(stamp, Int64(0xFFFFFFFF));
}

} // namespace
