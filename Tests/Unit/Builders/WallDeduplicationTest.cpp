#include "BuilderTest.hpp"

#include "Builders/BuildingOrchestrator.hpp"

#include <cstring>
#include <vector>

namespace {

using namespace BuilderTests;
using Tavro::Builders::BuildingOrchestrator;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::SizeIs;
using WallSegment = BuildingOrchestrator::WallSegment;
using WallDeduplicationTest = BuilderTest;

constexpr double kTolerance = 500.0;

// Everything but the ends and the floor is fixed, so two segments made here can differ only in
// what the deduplication is meant to compare. A test that needs other values changes the returned
// segment.
WallSegment Seg(double x1, double y1, double x2, double y2, short floor = 0) {
    WallSegment segment;
    segment.start = {x1, y1, 0.0};
    segment.end = {x2, y2, 0.0};
    segment.thickness = 200.0;
    segment.height = 3000.0;
    segment.floor = floor;
    segment.kind = 2;
    return segment;
}

GS::Array<WallSegment> Segments(const std::vector<WallSegment>& list) {
    GS::Array<WallSegment> segments;
    for (const WallSegment& segment : list)
        segments.Push(segment);
    return segments;
}

// The positions in the input of the segments kept, in the order of the result.
std::vector<int> KeptPositions(const GS::Array<WallSegment>& input, const GS::Array<WallSegment>& kept) {
    // Ends are compared byte by byte, so a segment holding NaN could still be matched with itself,
    // which == would refuse. The search stops at the first match: for two exact copies at 0 and 1
    // it gives 0, whichever was kept. A kept segment that equals no input adds no position, so the
    // list comes out too short and the comparison fails.
    std::vector<int> positions;
    for (const WallSegment& k : kept)
        for (UIndex i = 0; i < input.GetSize(); ++i)
            if (std::memcmp(&input[i].start, &k.start, sizeof k.start) == 0 &&
                std::memcmp(&input[i].end, &k.end, sizeof k.end) == 0 && input[i].floor == k.floor) {
                positions.push_back(static_cast<int>(i));
                break;
            }
    return positions;
}

TEST_F(WallDeduplicationTest, DuplicatesAreThoseWithinTheToleranceOnOneFloorWhereverTheCellLinesFall) {
    struct Case {
        const char* name;
        std::vector<WallSegment> segments;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"exact copy", {Seg(0, 0, 5000, 0), Seg(0, 0, 5000, 0)}, {0}},
        {"ends within 500 mm", {Seg(100, 100, 5100, 100), Seg(499, 420, 5400, 300)}, {0}},
        {"an end exactly 500 mm off", {Seg(100, 0, 5000, 0), Seg(600, 0, 5000, 0)}, {0, 1}},
        {"same wall on two floors", {Seg(0, 0, 5000, 0, 0), Seg(0, 0, 5000, 0, 1)}, {0, 1}},
        {"across a multiple of 1000 mm", {Seg(990, 0, 5000, 0), Seg(1010, 0, 5000, 0)}, {0}},
        {"1 mm apart across a cell line in x",
         {Seg(30999.5, 0, 30999.5, 5000), Seg(31000.5, 0, 31000.5, 5000)},
         {0}},
        {"1 mm apart across a cell line in y",
         {Seg(0, 30999.5, 5000, 30999.5), Seg(0, 31000.5, 5000, 31000.5)},
         {0}},
        {"1 mm apart across a corner of four cells",
         {Seg(30999.5, 30999.5, 35000, 30999.5), Seg(31000.5, 31000.5, 35000, 31000.5)},
         {0}},
        {"1 mm apart inside one cell", {Seg(31299.5, 0, 31299.5, 5000), Seg(31300.5, 0, 31300.5, 5000)}, {0}},
        {"close on both sides of 0 share the cell around 0",
         {Seg(-10, 0, 5000, 0), Seg(10, 0, 5000, 0)},
         {0}},
        {"across -1000 mm", {Seg(-1010, 0, 5000, 0), Seg(-990, 0, 5000, 0)}, {0}},
        {"500 mm apart across a cell line stay two", {Seg(750, 0, 5000, 0), Seg(1250, 0, 5000, 0)}, {0, 1}},
        {"three distinct short walls in one cell pair",
         {Seg(0, 0, 900, 0), Seg(0, 600, 900, 600), Seg(0, 0, 0, 900)},
         {0, 1, 2}},
        {"copies of the second and the third of one cell are found",
         {Seg(0, 0, 900, 0), Seg(0, 600, 900, 600), Seg(0, 0, 0, 900), Seg(10, 10, 10, 890),
          Seg(0, 590, 890, 610)},
         {0, 1, 2}},
        {"a fourth distinct wall in the cell stays",
         {Seg(0, 0, 900, 0), Seg(0, 600, 900, 600), Seg(0, 0, 0, 900), Seg(900, 0, 900, 900)},
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GS::Array<WallSegment> input = Segments(c.segments);
        Int32 invalid = -1;
        const GS::Array<WallSegment> kept =
            BuildingOrchestrator::DeduplicateWallSegments(input, kTolerance, invalid);
        EXPECT_EQ(KeptPositions(input, kept), c.kept);
        EXPECT_EQ(invalid, 0);
    }
}

TEST_F(WallDeduplicationTest, KeepsTheOrderFirstMetWithEveryFieldOfTheFirstCopy) {
    GS::Array<WallSegment> input;
    std::vector<int> expected;
    for (int i = 0; i < 60; ++i) {
        // The y of each wall is 1000 mm beyond the one before, so no two of the 60 share their
        // cells and only the deliberate copies can go.
        WallSegment segment = Seg(1000.0 * (i % 7), 1000.0 * i, 1000.0 * (i % 7) + 3000.0, 1000.0 * i, 0);
        segment.kind = 1 + i % 3;
        segment.isFacade = segment.kind == 3;
        input.Push(segment);
        expected.push_back(i);
        // Holds for 15 of the 60 values of i, which makes 75 segments. The copy starts 100 mm
        // further on, inside the same cell and the tolerance, and its thickness of 999 would show
        // up below if it replaced the first one.
        if (i % 4 == 0) {
            WallSegment copy = segment;
            copy.start.x += 100.0;
            copy.thickness = 999.0;
            input.Push(copy);
        }
    }
    Int32 invalid = 0;
    const GS::Array<WallSegment> kept =
        BuildingOrchestrator::DeduplicateWallSegments(input, kTolerance, invalid);
    ASSERT_EQ(kept.GetSize(), 60u);
    for (UIndex i = 0; i < kept.GetSize(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept[i].start.y, 1000.0 * i);
        EXPECT_EQ(kept[i].thickness, 200.0);
        EXPECT_EQ(kept[i].kind, static_cast<Int32>(1 + i % 3));
        EXPECT_EQ(kept[i].isFacade, kept[i].kind == 3);
    }
    EXPECT_TRUE(
        Logged("[INFO] BuildingOrchestrator: Deduplicating 75 collected wall segments using spatial hash"));
    // 15 of 75 segments dropped is 20.0%.
    EXPECT_THAT(LinesWith("[INFO] BuildingOrchestrator: Deduplication complete: 75 "),
                ElementsAre(EndsWith(" 60 unique walls (20.0% reduction)")));
}

// Positions 1 to 5 and 8 are left out, 0 and 6 are kept, and 7 is a copy of 0. Position 6 marks
// the upper limit: 2147483647000 / 1000 is 2147483647, the largest signed 32-bit number.
TEST_F(WallDeduplicationTest, SegmentsThatCannotBeKeyedAreLeftOutAndCounted) {
    const double huge = 3.0e12; // 3e9 cells, beyond a 32-bit cell number
    const GS::Array<WallSegment> input = Segments({
        Seg(0, 0, 5000, 0),
        Seg(kNaN, 0, 5000, 0),
        Seg(0, kInf, 5000, 0),
        Seg(0, 0, -kInf, 0),
        Seg(0, 0, 5000, huge),
        Seg(-huge, 0, 5000, 0),
        Seg(2147483647000.0, 0, 2147483647000.0, 1000), // the last cell that fits
        Seg(0, 0, 5000, 0),
    });
    WallSegment nanHeight = Seg(0, 3000, 5000, 3000);
    // Only z is bad here, and the segment must be left out all the same.
    nanHeight.start.z = kNaN;
    GS::Array<WallSegment> withZ = input;
    withZ.Push(nanHeight);

    Int32 invalid = 0;
    const GS::Array<WallSegment> kept =
        BuildingOrchestrator::DeduplicateWallSegments(withZ, kTolerance, invalid);
    EXPECT_EQ(KeptPositions(withZ, kept), (std::vector<int>{0, 6}));
    EXPECT_EQ(invalid, 6);
    EXPECT_THAT(LinesWith("[WARNING] BuildingOrchestrator: Wall segment "), SizeIs(6u));
    EXPECT_TRUE(
        Logged("[WARNING] BuildingOrchestrator: Wall segment 1 left out: its coordinates are not finite "
               "or out of range"));
    // Only the one real copy counts as reduction: 1 of 9 is 11.1%, where counting the six left out
    // as well would give 77.8%.
    EXPECT_THAT(LinesWith("[INFO] BuildingOrchestrator: Deduplication complete: 9 "),
                ElementsAre(EndsWith(" 2 unique walls (11.1% reduction)")))
        << "segments left out are no reduction";
}

TEST_F(WallDeduplicationTest, NothingCollectedIsNoReduction) {
    // An empty list must still overwrite the count, and the percentage must come out as 0.0 and
    // not as the NaN of 0 / 0.
    Int32 invalid = -1;
    EXPECT_TRUE(BuildingOrchestrator::DeduplicateWallSegments({}, kTolerance, invalid).IsEmpty());
    EXPECT_EQ(invalid, 0);
    EXPECT_THAT(LinesWith("[INFO] BuildingOrchestrator: Deduplication complete: 0 "),
                ElementsAre(EndsWith(" 0 unique walls (0.0% reduction)")));
}

// The exact numbers are pinned, so a change to the mixing fails here even if the walls kept stay
// the same.
TEST_F(WallDeduplicationTest, KeyHashMixesTheCellsAndTheSignedFloorIn32Bits) {
    using Key = BuildingOrchestrator::WallSegmentKey;
    struct Case {
        Key key;
        std::size_t hash;
    };
    // Negative cells and a negative floor are included because their sign has to go into the mix.
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so
    // its negation would have a wider type.
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 80055223u},
        {{-1, 0, 0, 0, -1}, 73856060u},
        {{2147483647, -2147483647 - 1, 7, -3, 2}, 800262801u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildingOrchestrator::WallSegmentKeyHash()(c.key), c.hash);
}

} // namespace
