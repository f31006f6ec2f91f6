/*
 * Checks how BuildingOrchestrator turns building data into wall segments along three paths: the
 * guided edges of stories, the guided edges of units, and the centre outlines of stories for
 * facades. The helpers build a small building in memory, a collector appends to an array of
 * segments, and ExpectSegment compares the result field by field. The paths mark their segments
 * with kind 1, 2 and 3 in that order, and store the two ends in a fixed order. That order is what
 * lets the deduplication, called in one test, recognise a wall drawn in both directions.
 */
#include "BuilderTest.hpp"

#include "Builders/BuildingOrchestrator.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace BuilderTests;
using Tavro::Builders::BuildingOrchestrator;
using Tavro::Builders::HotlinkedUnitSet;
using ::testing::IsEmpty;
using WallSegment = BuildingOrchestrator::WallSegment;
using WallSegmentsTest = BuilderTest;

// One edge of a wall guide plan, written as short as a test allows: the indices of its vertices,
// then the guide's source, width and type. The indices are a list and not a pair so that tests can
// also describe edges with one or three of them.
struct Edge {
    std::vector<int> indices;
    const char* source; // null for an edge without a guide
    double width = 200.0;
    const char* type = "simple";
};

WallGuides Guides(const std::vector<TavroPoint3D>& vertices, const std::vector<Edge>& edges) {
    WallGuides guides;
    for (const TavroPoint3D& vertex : vertices)
        guides.vertices.Push(vertex);
    // Guides are filed under the edge's position written as text, so the guide of the third edge
    // has the key "2". An edge with a null source is still added to the edges, which keeps the
    // positions of those after it right, and only its guide is left out.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        GS::Array<int>& edge = guides.edges.PushNew();
        for (int index : edges[i].indices)
            edge.Push(index);
        if (edges[i].source == nullptr)
            continue;
        WallGuide guide;
        guide.source = edges[i].source;
        guide.geometry.width = edges[i].width;
        guide.geometry.type = edges[i].type;
        guides.guides.Add(GS::UniString::Printf("%u", static_cast<unsigned>(i)), guide);
    }
    return guides;
}

// Corners in order around a 5000 by 4000 mm rectangle, so valid vertex indices run from 0 to 3.
const std::vector<TavroPoint3D> kRectangle = {{0, 0, 0}, {5000, 0, 0}, {5000, 4000, 0}, {0, 4000, 0}};

TavroStory Story(const char* id, double heightOffset, double height) {
    TavroStory story;
    story.id = id;
    story.heightOffset = heightOffset;
    story.height = height;
    return story;
}

TavroUnit Unit(const char* id, const char* storyId, const WallGuides& guides) {
    TavroUnit unit;
    unit.id = id;
    unit.storyId = storyId;
    unit.wallGuides = guides;
    return unit;
}

// Exact comparison, fit for coordinates that pass through unchanged. A point with NaN equals
// nothing here, not even itself, which is why the test of the end order compares bytes.
bool SamePoint(const TavroPoint3D& a, const TavroPoint3D& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Two rules are checked for each segment without being passed in: the base offset is 0, and
// isFacade is set exactly when the kind is 3.
void ExpectSegment(const WallSegment& s, TavroPoint3D start, TavroPoint3D end, double thickness,
                   double height, short floor, Int32 kind) {
    EXPECT_TRUE(SamePoint(s.start, start)) << s.start.x << "," << s.start.y;
    EXPECT_TRUE(SamePoint(s.end, end)) << s.end.x << "," << s.end.y;
    EXPECT_EQ(s.thickness, thickness);
    EXPECT_EQ(s.height, height);
    EXPECT_EQ(s.floor, floor);
    EXPECT_EQ(s.baseOffset, 0.0);
    EXPECT_EQ(s.kind, kind);
    EXPECT_EQ(s.isFacade, kind == 3);
}

// The floor is looked up by elevation, so the elevation given here has to equal the heightOffset
// of the story under test.
BuildingOrchestrator::StoryPreparationResult OneFloorAt(double elevation, short floor) {
    BuildingOrchestrator::StoryPreparationResult preparation;
    preparation.elevationToFloor.Add(elevation, floor);
    return preparation;
}

// Only the first and the last edge make walls. Those between fail one condition each: a facade
// source, a width of 0, no guide, a single index, index 4 where the last vertex is 3, a negative
// index, and three indices. An empty source and the type "curved" do not stop an edge.
TEST_F(WallSegmentsTest, StoryWallsComeFromEveryUsableGuidedEdgeButFacadeOnes) {
    TavroBuildingData building;
    TavroStory& story = building.stories.PushNew();
    story = Story("s0", 3000.0, 2900.0);
    story.wallGuides = Guides(kRectangle, {
                                              {{0, 1}, "story-plan", 200.0},
                                              {{1, 2}, "facade", 300.0},
                                              {{2, 3}, "unit", 0.0},
                                              {{3, 0}, nullptr},
                                              {{0}, "unit"},
                                              {{0, 4}, "unit"},
                                              {{-1, 2}, "unit"},
                                              {{0, 1, 2}, "unit"},
                                              {{2, 0}, "", 150.0, "curved"},
                                          });
    GS::Array<WallSegment> segments;
    segments.Push(WallSegment()); // appended to what is there
    BuildingOrchestrator::CollectStoryWallSegments(building, OneFloorAt(3000.0, 4), segments);
    ASSERT_EQ(segments.GetSize(), 3u);
    // The height is the story's 2900 and the floor is 4, found through elevation 3000. That
    // elevation enters neither the z of the ends nor the base offset, which both stay 0.
    ExpectSegment(segments[1], {0, 0, 0}, {5000, 0, 0}, 200.0, 2900.0, 4, 1);
    // The edge runs from vertex 2 to vertex 0, but its ends are stored the other way round because
    // 0 is the smaller x.
    ExpectSegment(segments[2], {0, 0, 0}, {5000, 4000, 0}, 150.0, 2900.0, 4, 1);
}

// Units leave out "story-plan" guides as well as "facade" ones, although stories turn the former
// into walls. The source is compared with its case, so "Facade" still makes a wall, and the
// geometry type has no influence.
TEST_F(WallSegmentsTest, UnitGuideSourcesAndGeometryTypes) {
    struct Case {
        const char* source;
        const char* type;
        bool makesWall;
    };
    const Case cases[] = {
        {"facade", "simple", false}, {"story-plan", "simple", false}, {"unit", "simple", true},
        {"", "simple", true},        {"unit", "curved", true},        {"unit", "polyline", true},
        {"unit", "", true},          {"Facade", "simple", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + "/" + c.type);
        TavroBuildingData building;
        building.units.Push(Unit("u1", "s0", Guides(kRectangle, {{{0, 1}, c.source, 200.0, c.type}})));
        GS::Array<WallSegment> segments;
        // Both lookup tables are empty, which must not keep a unit from giving walls.
        BuildingOrchestrator::CollectUnitWallSegments(building, {}, {}, segments);
        EXPECT_EQ(segments.GetSize(), c.makesWall ? 1u : 0u);
    }
}

// Four units share one edge of the rectangle. u1 finds its story's height and floor, u2 names an
// unknown story and gets the defaults, "hot" is in the skip set, and the guide of u3 has width 0
// and makes no wall.
TEST_F(WallSegmentsTest, UnitHeightAndFloorFromItsStoryElse3000MmOnFloor0AndSkippedUnits) {
    TavroBuildingData building;
    const WallGuides guides = Guides(kRectangle, {{{0, 1}, "unit", 120.0}});
    building.units.Push(Unit("u1", "s1", guides));
    building.units.Push(Unit("u2", "unknown", guides));
    building.units.Push(Unit("hot", "s1", guides));
    building.units.Push(Unit("u3", "s1", Guides(kRectangle, {{{1, 0}, "unit", 0.0}})));
    GS::HashTable<GS::UniString, double> heights;
    heights.Add("s1", 2750.0);
    GS::HashTable<GS::UniString, short> floors;
    floors.Add("s1", 2);
    HotlinkedUnitSet hotlinked;
    hotlinked.Add("hot", true);

    GS::Array<WallSegment> segments;
    BuildingOrchestrator::CollectUnitWallSegments(building, heights, floors, segments, &hotlinked);
    ASSERT_EQ(segments.GetSize(), 2u);
    ExpectSegment(segments[0], {0, 0, 0}, {5000, 0, 0}, 120.0, 2750.0, 2, 2);
    ExpectSegment(segments[1], {0, 0, 0}, {5000, 0, 0}, 120.0, 3000.0, 0, 2);

    // The collector appends, so without clearing the two segments from the first call would be
    // counted again.
    segments.Clear();
    BuildingOrchestrator::CollectUnitWallSegments(building, heights, floors, segments);
    // Three and not four: "hot" now gives its wall, but u3 still has no usable width.
    EXPECT_EQ(segments.GetSize(), 3u) << "without a skip set every unit gives walls";
}

// The first coordinate that differs decides, and later ones are ignored: in the first case y and z
// would demand the opposite order from x. A less-than comparison with NaN is false both ways, so
// such ends stay as they were drawn.
TEST_F(WallSegmentsTest, EndsAreStoredSmallerXThenYThenZFirst) {
    struct Case {
        const char* name;
        TavroPoint3D from;
        TavroPoint3D to;
        bool swapped;
    };
    const Case cases[] = {
        {"x decides", {5000, 0, 0}, {0, 9000, 9}, true},
        {"x already smaller", {0, 9000, 9}, {5000, 0, 0}, false},
        {"equal x, y decides", {100, 4000, 0}, {100, 0, 5}, true},
        {"equal x and y, z decides", {100, 200, 300}, {100, 200, 0}, true},
        {"equal points", {100, 200, 300}, {100, 200, 300}, false},
        {"NaN x never swaps", {kNaN, 0, 0}, {0, 0, 0}, false},
        {"NaN y with equal x never swaps", {7, kNaN, 0}, {7, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavroBuildingData building;
        building.units.Push(Unit("u", "s", Guides({c.from, c.to}, {{{0, 1}, "unit"}})));
        GS::Array<WallSegment> segments;
        BuildingOrchestrator::CollectUnitWallSegments(building, {}, {}, segments);
        // Two equal points still give one segment, so a wall of zero length is not filtered out at
        // this stage.
        ASSERT_EQ(segments.GetSize(), 1u);
        const TavroPoint3D& first = c.swapped ? c.to : c.from;
        const TavroPoint3D& second = c.swapped ? c.from : c.to;
        // Compared as bytes because == on NaN is false even for an unchanged point.
        EXPECT_EQ(std::memcmp(&segments[0].start, &first, sizeof first), 0);
        EXPECT_EQ(std::memcmp(&segments[0].end, &second, sizeof second), 0);
    }
}

// One unit draws the edge from (5000, 0) to (5000, 4000) and the other draws it back. Without the
// fixed order of ends, the starts would lie 4000 mm apart and both walls would stay.
TEST_F(WallSegmentsTest, TheSameWallDrawnBothWaysByTwoUnitsBecomesOne) {
    TavroBuildingData building;
    building.units.Push(Unit("a", "s", Guides(kRectangle, {{{1, 2}, "unit"}})));
    building.units.Push(Unit("b", "s", Guides(kRectangle, {{{2, 1}, "unit"}})));
    GS::Array<WallSegment> segments;
    BuildingOrchestrator::CollectUnitWallSegments(building, {}, {}, segments);
    Int32 invalid = 0;
    EXPECT_EQ(BuildingOrchestrator::DeduplicateWallSegments(segments, 500.0, invalid).GetSize(), 1u);
}

// The outline gives 4 walls and the hole 3, each contour being closed from its last point to its
// first. The repeated point at the end of the outline must not count, or an eighth wall of zero
// length would run from (0, 0) to (0, 0).
TEST_F(WallSegmentsTest, FacadeWallsCloseEachContourOfTheCentreOutline) {
    TavroBuildingData building;
    TavroStory& story = building.stories.PushNew();
    story = Story("s0", 0.0, 3100.0);
    // Outline of 4 points and a closing point, and a hole of 3.
    story.centerPolygon = Polygon(
        {{{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}, {0, 0}}, {{1000, 1000}, {2000, 1000}, {1000, 2000}}});
    // These guides supply only the thickness, not the course of the walls. The expected 300 is the
    // first facade width above 0: the 0 before it does not count, 250 belongs to a unit guide, and
    // 400 comes later.
    story.wallGuides = Guides(kRectangle, {
                                              {{0, 1}, "facade", 0.0},
                                              {{1, 2}, "unit", 250.0},
                                              {{2, 3}, "facade", 300.0},
                                              {{3, 0}, "facade", 400.0},
                                          });
    GS::Array<WallSegment> segments;
    BuildingOrchestrator::CollectFacadeWallSegments(building, OneFloorAt(0.0, 3), segments);
    ASSERT_EQ(segments.GetSize(), 7u);
    ExpectSegment(segments[0], {0, 0, 0}, {8000, 0, 0}, 300.0, 3100.0, 3, 3);
    ExpectSegment(segments[1], {8000, 0, 0}, {8000, 6000, 0}, 300.0, 3100.0, 3, 3);
    ExpectSegment(segments[2], {0, 6000, 0}, {8000, 6000, 0}, 300.0, 3100.0, 3, 3);
    ExpectSegment(segments[3], {0, 0, 0}, {0, 6000, 0}, 300.0, 3100.0, 3, 3);
    ExpectSegment(segments[4], {1000, 1000, 0}, {2000, 1000, 0}, 300.0, 3100.0, 3, 3);
    ExpectSegment(segments[5], {1000, 2000, 0}, {2000, 1000, 0}, 300.0, 3100.0, 3, 3);
    // The closing wall of the hole, from its third point back to its first. With equal x, the
    // smaller y comes first.
    ExpectSegment(segments[6], {1000, 1000, 0}, {1000, 2000, 0}, 300.0, 3100.0, 3, 3);
    EXPECT_TRUE(
        Logged("[INFO] BuildingOrchestrator: Story 0 centerPolygon has 2 polylines (1 hole) - creating "
               "walls for all contours"));
}

// Only the first polyline gives walls, 3 of them. A closing point is taken off before the points
// are counted, so the third polyline has 2 and not 3, and the empty one is passed over without a
// warning.
TEST_F(WallSegmentsTest, FacadeOutlinesTooShortAreSkippedAndTheDefaultThicknessIs350Mm) {
    TavroBuildingData building;
    building.stories.Push(Story("none", 0.0, 3000.0)); // no outline at all
    TavroStory& story = building.stories.PushNew();
    story = Story("s1", 0.0, 3000.0);
    story.centerPolygon = Polygon(
        {{{0, 0}, {4000, 0}, {4000, 4000}}, {{0, 0}, {5000, 0}}, {{0, 0}, {5000, 0}, {0, 0}}, {{7, 7}}, {}});
    GS::Array<WallSegment> segments;
    BuildingOrchestrator::CollectFacadeWallSegments(building, OneFloorAt(0.0, 0), segments);
    ASSERT_EQ(segments.GetSize(), 3u);
    for (const WallSegment& segment : segments)
        EXPECT_EQ(segment.thickness, 350.0);
    // The count in this line covers the polylines as given, including those skipped afterwards.
    // The story number is its position in the building, so the story without an outline still
    // takes number 0.
    EXPECT_TRUE(
        Logged("[INFO] BuildingOrchestrator: Story 1 centerPolygon has 5 polylines (4 holes) - creating "
               "walls for all contours"));
    EXPECT_EQ(LinesWith("has insufficient points"),
              (std::vector<std::string>{
                  "[WARNING] BuildingOrchestrator: Story 1 polyline 1 has insufficient points (2), skipping",
                  "[WARNING] BuildingOrchestrator: Story 1 polyline 2 has insufficient points (2), skipping",
                  "[WARNING] BuildingOrchestrator: Story 1 polyline 3 has insufficient points (1), skipping",
              }));
}

} // namespace
