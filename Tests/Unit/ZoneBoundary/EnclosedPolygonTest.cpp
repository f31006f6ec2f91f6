#include "ZoneBoundary/EnclosedPolygonFinder.hpp"
#include "ZoneBoundary/OutlineCheck.hpp"
#include "ZoneBoundary/WallGraphBuilder.hpp"

#include "HostTest.hpp"
#include "TestSegments.hpp"

#include <algorithm>
#include <cmath>

namespace {

using TavroTest::Plus;
using TavroTest::Rectangle;
using TavroTest::Segment;

using ::testing::Contains;
using ::testing::UnorderedElementsAre;

WallGraph Pruned(const std::vector<WallGraphSegment>& segments) {
    return TavroTest::GraphOf(segments, true);
}

using TavroTest::At;

// The outline as "x,y" texts rounded to 0.1 mm, starting at its lowest-leftmost vertex.
std::vector<std::string> Ring(const std::vector<Point2D>& vertices) {
    std::vector<std::string> ring;
    for (const auto& v : vertices) {
        char text[64];
        std::snprintf(text, sizeof text, "%.4f,%.4f", v.x + 0.0, v.y + 0.0);
        ring.push_back(text);
    }
    auto first = std::min_element(vertices.begin(), vertices.end(), [](const Point2D& a, const Point2D& b) {
        return a.y < b.y - 1e-9 || (std::fabs(a.y - b.y) <= 1e-9 && a.x < b.x);
    });
    std::rotate(ring.begin(), ring.begin() + (first - vertices.begin()), ring.end());
    return ring;
}

using EnclosedPolygonTest = TavroTest::HostTest;

TEST_F(EnclosedPolygonTest, ARoomIsItsReferenceLinesMovedInwardByHalfTheWalls) {
    WallGraph graph = Pruned(Rectangle(0, 0, 4, 5));
    EnclosedPolygonResult result = EnclosedPolygonFinder::FindEnclosingPolygon(graph, At(1.5, 2.0));
    ASSERT_TRUE(result.success) << result.error.ToCStr().Get();
    EXPECT_EQ(Ring(result.vertices),
              (std::vector<std::string>{"0.1000,0.1000", "3.9000,0.1000", "3.9000,4.9000", "0.1000,4.9000"}));
    EXPECT_GT(EnclosedPolygonFinder::PolygonArea(result.vertices), 0.0);
    EXPECT_THAT(ReportTexts(),
                Contains("[INFO] EnclosedPolygonFinder: Selected face with 4 vertices, area=20.00 m2"));
    ASSERT_EQ(result.segmentIndices.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) { // each vertex names the wall along the edge leaving it
        const auto& a = result.vertices[k];
        const auto& b = result.vertices[(k + 1) % 4];
        const WallGraphSegment& s = graph.segments[result.segmentIndices[k]];
        const double cross = (s.x1 - s.x0) * (b.y - a.y) - (s.y1 - s.y0) * (b.x - a.x);
        EXPECT_NEAR(cross, 0.0, 1e-9) << k;
    }
}

// Which face is chosen: the smaller one around the point, never one above 10000 m2, and past a
// closed loop inside the room that the ray meets first.
TEST_F(EnclosedPolygonTest, TheFaceChosenIsTheSmallestAroundThePoint) {
    struct Case {
        const char* name;
        std::vector<WallGraphSegment> segments;
        API_Coord point {};
        const char* error; // nullptr: found
        double area;
    };
    const Case cases[] = {
        {"left of two neighbouring rooms", Plus(Rectangle(0, 0, 8, 5), {Segment(4, 0, 4, 5)}), At(1, 2),
         nullptr, 20.0},
        {"right of two neighbouring rooms", Plus(Rectangle(0, 0, 8, 5), {Segment(4, 0, 4, 5)}), At(5, 2),
         nullptr, 20.0},
        {"a hall of 9900 m2", Rectangle(0, 0, 99, 100), At(50, 50), nullptr, 9900.0},
        {"a corner just below and left of the origin", Rectangle(-0.02, -0.02, 4, 5), At(1, 2), nullptr,
         4.02 * 5.02},
        {"a hall of 10100 m2", Rectangle(0, 0, 101, 100), At(50, 50),
         "Clicked point is outside any enclosed room", 0},
        {"a shaft met first", Plus(Rectangle(0, 0, 6, 5), Rectangle(3, 2, 4, 3)), At(1, 2.5), nullptr, 30.0},
        {"inside the shaft", Plus(Rectangle(0, 0, 6, 5), Rectangle(3, 2, 4, 3)), At(3.5, 2.5), nullptr, 1.0},
        {"outside every room", Rectangle(0, 0, 4, 5), At(-1, 2), "Clicked point is outside any enclosed room",
         0},
        {"nothing to the right", Rectangle(0, 0, 4, 5), At(5, 2),
         "Could not find a wall edge near the clicked point", 0},
        {"no walls", {}, At(1, 1), "No wall edges in graph", 0},
        {"two rooms drawn apart sharing an oblique wall",
         {Segment(0, 0, 5, 0), Segment(5, 0, 4.8, 4), Segment(4.8, 4, 0, 4), Segment(0, 4, 0, 0),
          Segment(5, 0, 9, 0), Segment(9, 0, 9, 4), Segment(9, 4, 4.8, 4), Segment(4.8, 4, 5, 0)},
         At(1, 2), nullptr, 19.6},
        {"the other of them", {Segment(0, 0, 5, 0), Segment(5, 0, 4.8, 4), Segment(4.8, 4, 0, 4),
          Segment(0, 4, 0, 0), Segment(5, 0, 9, 0), Segment(9, 0, 9, 4), Segment(9, 4, 4.8, 4),
          Segment(4.8, 4, 5, 0)}, At(8, 2), nullptr, 16.4},
        {"a wall drawn twice hanging into the room",
         Plus(Rectangle(0, 0, 6, 5), {Segment(6, 2, 4, 2), Segment(4, 2, 6, 2)}), At(1, 2), nullptr, 30.0},
    };
    for (const Case& c : cases) {
        WallGraph graph = Pruned(c.segments);
        FaceCandidate face;
        GS::UniString error;
        const bool found = EnclosedPolygonFinder::FindFaceAroundPoint(graph, c.point, face, error);
        EXPECT_EQ(found, c.error == nullptr) << c.name;
        if (c.error == nullptr)
            EXPECT_NEAR(face.area, c.area, 1e-9) << c.name;
        else
            EXPECT_EQ(error, GS::UniString(c.error)) << c.name;
        EnclosedPolygonResult result = EnclosedPolygonFinder::FindEnclosingPolygon(graph, c.point);
        EXPECT_EQ(result.success, found) << c.name;
        EXPECT_EQ(result.error, error) << c.name;
    }
}

// A point in the walls gets no room: not in the walls of a small box (whose inner outline would be
// a 50 mm square beside it), not between two overlapping walls, not in a room's wall.
TEST_F(EnclosedPolygonTest, APointInsideWallBodiesGetsNoRoom) {
    struct Case {
        const char* name;
        std::vector<WallGraphSegment> segments;
        API_Coord point;
    };
    const Case cases[] = {
        {"in the walls of a box", Rectangle(0, 0, 0.2, 0.2, 0.15), At(0.02, 0.1)},
        {"between two overlapping walls", Plus(Rectangle(0, 0, 4, 5), {Segment(4, 0.15, 0, 0.15)}),
         At(2, 0.075)},
        {"in a room's wall", Rectangle(0, 0, 4, 5), At(3.95, 2)},
    };
    for (const Case& c : cases) {
        EnclosedPolygonResult result = EnclosedPolygonFinder::FindEnclosingPolygon(Pruned(c.segments), c.point);
        EXPECT_FALSE(result.success) << c.name;
        EXPECT_EQ(result.error, GS::UniString("The clicked point is inside a wall")) << c.name;
        EXPECT_TRUE(result.vertices.empty()) << c.name;
    }
    // Beside the walls, the room is found.
    EXPECT_TRUE(EnclosedPolygonFinder::FindEnclosingPolygon(Pruned(Rectangle(0, 0, 4, 5)), At(3.85, 2)).success);
}

// The ray starts on the edge whose lower end is at the point's height, not on one whose upper
// end is there.
TEST_F(EnclosedPolygonTest, TheStartEdgeCountsALowerEndAtThePointsHeight) {
    WallGraph graph;
    graph.segments = {Segment(1, -1, 1, 1), Segment(2, 1, 2, 3), Segment(3, -1, 3, 1)};
    WallGraphBuilder::BuildGraphFromSegments(graph.segments, graph, 0.005);
    Int32 edge = -1;
    ASSERT_TRUE(EnclosedPolygonFinder::FindStartEdge(graph, At(0, 1), edge));
    EXPECT_EQ(graph.edges[edge].segmentIndex, 1);
    EXPECT_FALSE(EnclosedPolygonFinder::FindStartEdge(graph, At(0, 5), edge));
    EXPECT_EQ(edge, -1);
}

// A walk closes when it would leave along its first edge again: through a node that the face
// touches twice (a diamond hanging from the room's wall), and along bridges that it walks twice.
TEST_F(EnclosedPolygonTest, AWalkClosesOnlyOnItsFirstDirectedEdge) {
    for (bool reversed : {false, true}) {
        std::vector<WallGraphSegment> segments = Rectangle(0, 0, 4, 4);
        segments.push_back(reversed ? Segment(3, 1, 2, 0) : Segment(2, 0, 3, 1));
        for (const auto& s : {Segment(3, 1, 2, 2), Segment(2, 2, 1, 1), Segment(1, 1, 2, 0)})
            segments.push_back(s);
        WallGraph graph = Pruned(segments);
        const auto edge = std::find_if(graph.edges.begin(), graph.edges.end(),
                                       [](const WallGraphEdge& e) { return e.segmentIndex == 4; });
        ASSERT_NE(edge, graph.edges.end());
        std::vector<std::size_t> sizes;
        for (bool forward : {true, false}) {
            std::vector<Int32> nodes, edges;
            ASSERT_TRUE(EnclosedPolygonFinder::WalkFace(graph, static_cast<Int32>(edge - graph.edges.begin()),
                                                        forward, nodes, edges));
            EXPECT_EQ(nodes.size(), edges.size());
            sizes.push_back(nodes.size());
        }
        // The diamond itself, and the room around it passing the pinch twice.
        EXPECT_THAT(sizes, UnorderedElementsAre(4u, 9u)) << reversed;
        FaceCandidate face;
        GS::UniString error;
        ASSERT_TRUE(EnclosedPolygonFinder::FindFaceAroundPoint(graph, At(2.5, 0.3), face, error));
        EXPECT_NEAR(face.area, 14.0, 1e-9);
    }

    // Three rooms joined by two bridges: the outer face walks each bridge twice.
    std::vector<WallGraphSegment> chain =
        Plus(Plus(Rectangle(0, 0, 2, 2), Rectangle(4, 0, 6, 2)), Rectangle(8, 0, 10, 2));
    chain.push_back(Segment(2, 1, 4, 1));
    chain.push_back(Segment(6, 1, 8, 1));
    WallGraph graph = Pruned(chain);
    ASSERT_EQ(graph.edges.size(), 18u);
    std::vector<Int32> nodes, edges;
    ASSERT_TRUE(EnclosedPolygonFinder::WalkFace(graph, 16, true, nodes, edges));
    EXPECT_EQ(nodes.size(), 20u);
}

// The inner outline at its corners, simple and inside the room: offset lines meet (also at nearly
// straight and acute corners), and where the next wall starts beyond their meeting (a step to a
// thicker wall) the outline keeps both ends (one point where they coincide).
TEST_F(EnclosedPolygonTest, TheInnerOutlineAtStraightSteppedAndAcuteCorners) {
    struct Case {
        const char* name;
        std::vector<Point2D> vertices;
        std::vector<double> thickness; // of the wall along the edge leaving each vertex
        std::vector<std::string> inner;
    };
    const Case cases[] = {
        {"right angles",
         {{0, 0}, {4, 0}, {4, 5}, {0, 5}},
         {0.2, 0.2, 0.2, 0.2},
         {"0.1000,0.1000", "3.9000,0.1000", "3.9000,4.9000", "0.1000,4.9000"}},
        {"straight, equal walls",
         {{0, 0}, {2, 0}, {4, 0}, {4, 5}, {0, 5}},
         {0.2, 0.2, 0.2, 0.2, 0.2},
         {"0.1000,0.1000", "2.0000,0.1000", "3.9000,0.1000", "3.9000,4.9000", "0.1000,4.9000"}},
        {"straight, stepped walls",
         {{0, 0}, {2, 0}, {4, 0}, {4, 5}, {0, 5}},
         {0.2, 0.4, 0.2, 0.2, 0.2},
         {"0.1000,0.1000", "2.0000,0.1000", "2.0000,0.2000", "3.9000,0.2000", "3.9000,4.9000",
          "0.1000,4.9000"}},
        {"an acute corner of 2.9 degrees",
         {{0, 0}, {20, 0}, {0, 1}},
         {0.2, 0.2, 0.2},
         {"0.1000,0.1000", "15.9975,0.1000", "0.1000,0.8949"}},
        {"a nearly straight convex corner",
         {{0, 0}, {10, 0}, {20, 0.5}, {20, 5}, {0, 5}},
         {0.3, 0.3, 0.3, 0.3, 0.3},
         {"0.1500,0.1500", "9.9963,0.1500", "19.8500,0.6427", "19.8500,4.8500", "0.1500,4.8500"}},
        {"a nearly straight reflex corner",
         {{0, 0}, {10, 0}, {20, -0.5}, {20, 5}, {0, 5}},
         {0.3, 0.3, 0.3, 0.3, 0.3},
         {"19.8500,-0.3423", "19.8500,4.8500", "0.1500,4.8500", "0.1500,0.1500", "10.0037,0.1500"}},
        {"a nearly straight corner stepping to a thicker wall",
         {{0, 0}, {10, 0}, {20, 0.5}, {20, 5}, {0, 5}},
         {0.2, 0.4, 0.2, 0.2, 0.2},
         {"0.1000,0.1000", "10.0000,0.1000", "9.9900,0.1998", "19.9000,0.6952", "19.9000,4.9000",
          "0.1000,4.9000"}},
    };
    for (const Case& c : cases) {
        WallGraph graph;
        std::vector<Int32> indices;
        for (std::size_t k = 0; k < c.thickness.size(); ++k) {
            graph.segments.push_back(Segment(0, 0, 1, 0, c.thickness[k]));
            indices.push_back(static_cast<Int32>(k));
        }
        std::vector<Int32> innerIndices;
        std::vector<Point2D> inner =
            EnclosedPolygonFinder::ComputeInnerPolygon(c.vertices, indices, graph, innerIndices);
        EXPECT_EQ(Ring(inner), c.inner) << c.name;
        EXPECT_EQ(innerIndices.size(), inner.size()) << c.name;
        EXPECT_TRUE(OutlineCheck::IsSimple(inner)) << c.name;
    }
}

} // namespace
