#include "ZoneBoundary/WallGraphBuilder.hpp"

#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectGenerator.hpp"
#include "TestSegments.hpp"
#include "WallGraphReference.hpp"
#include "WallProjects.hpp"

#include "ACAPinc.h"

#include <cmath>
#include <cstring>
#include <random>

namespace {

using TavroTest::GraphOf;
using TavroTest::Plus;
using TavroTest::Rectangle;
using TavroTest::Segment;

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Looks the node up by position, because its index depends on the order of insertion. It counts
// edge ends, so an edge with both ends on the node would count twice. The 1e-9 m radius is far
// below the 5 mm merge distance, and a point without a node gives 0, so a misplaced node fails the
// check as well.
int Degree(const WallGraph& graph, double x, double y) {
    int degree = 0;
    for (const auto& e : graph.edges) {
        for (Int32 n : {e.nodeA, e.nodeB}) {
            if (std::hypot(graph.nodes[n].x - x, graph.nodes[n].y - y) < 1e-9)
                ++degree;
        }
    }
    return degree;
}

using WallGraphTest = TavroTest::HostTest;

TEST_F(WallGraphTest, JunctionsCutTheWallThatIsMetAndJoinEndsWithinTheTolerance) {
    struct Case {
        const char* name;
        std::vector<WallGraphSegment> segments;
        std::size_t nodes, edges;
        double x, y; // a node and its degree
        int degree;
    };
    // In the X, four ends and one crossing make 5 nodes, and each wall is cut in two, making 4
    // edges. The 4 mm short stem joins at (2, 0), on the wall it meets, and cuts that wall; at 6
    // mm nothing is cut. The overlap is cut at 1 and at 2, so the shared stretch appears as two
    // edges between the same nodes, and (1, 0) has degree 3.
    const Case cases[] = {
        {"X crossing", {Segment(0, 0, 2, 2), Segment(0, 2, 2, 0)}, 5, 4, 1, 1, 4},
        {"T, stem 4 mm short", {Segment(0, 0, 4, 0), Segment(2, 0.004, 2, 2)}, 4, 3, 2, 0, 3},
        {"T, stem 6 mm short", {Segment(0, 0, 4, 0), Segment(2, 0.006, 2, 2)}, 4, 2, 0, 0, 1},
        {"ends 4 mm apart", {Segment(0, 0, 1, 0), Segment(1.004, 0, 1.004, 1)}, 3, 2, 1, 0, 2},
        {"ends 6 mm apart", {Segment(0, 0, 1, 0), Segment(1.006, 0, 1.006, 1)}, 4, 2, 1, 0, 1},
        {"a wall under 1 mm", {Segment(0, 0, 1, 0), Segment(3, 0, 3.0009, 0)}, 2, 1, 0, 0, 1},
        {"a piece under 1 mm", {Segment(0, 0, 1, 0), Segment(0.9995, -1, 0.9995, 1)}, 4, 3, 0.9995, 0, 3},
        {"collinear overlap", {Segment(0, 0, 2, 0), Segment(1, 0, 3, 0)}, 4, 4, 1, 0, 3},
    };
    for (const Case& c : cases) {
        WallGraph graph = GraphOf(c.segments);
        EXPECT_EQ(graph.nodes.size(), c.nodes) << c.name;
        EXPECT_EQ(graph.edges.size(), c.edges) << c.name;
        EXPECT_EQ(Degree(graph, c.x, c.y), c.degree) << c.name;
        // A piece whose two ends merge into one node would become a loop on that node, so such
        // pieces must be dropped before they become edges.
        for (const auto& e : graph.edges)
            EXPECT_NE(e.nodeA, e.nodeB) << c.name;
    }
}

TEST_F(WallGraphTest, ANodeIsTheLowestIndexWithinTheToleranceOrANewOne) {
    struct Case {
        const char* name;
        std::vector<Point2D> nodes;
        double x, y;
        Int32 found;
    };
    // The lowest index wins over the nearest node. In the first case the nodes lie 3, 3 and 4 mm
    // from the point and index 0 is returned; in the second, node 1 coincides with the point, yet
    // node 0 is taken.
    const Case cases[] = {
        {"two within, the lower wins", {{0.006, 0}, {0, 0}, {0.003, 0.004}}, 0.003, 0, 0},
        {"exactly at the tolerance", {{1, 1}, {1.005, 1}}, 1.005, 1, 0},
        {"none within", {{0, 0}, {1, 0}}, 0.5, 0, 2},
        {"below and left of the origin", {{-0.012, -0.01}}, -0.01, -0.01, 0},
        {"no nodes yet", {}, 3, 4, 0},
    };
    for (const Case& c : cases) {
        std::vector<Point2D> nodes = c.nodes;
        EXPECT_EQ(WallGraphBuilder::FindOrAddNode(nodes, c.x, c.y, 0.005), c.found) << c.name;
        // The comparison adds 1 exactly when the returned index equals the old size, which means a
        // node was appended. With none within, 2 nodes give index 2 and a size of 3; a match must
        // leave the list as it was.
        EXPECT_EQ(nodes.size(), c.nodes.size() + (static_cast<std::size_t>(c.found) == c.nodes.size()))
            << c.name;
    }
}

TEST_F(WallGraphTest, PruningRemovesWhatCannotBoundARoom) {
    struct Case {
        const char* name;
        std::vector<WallGraphSegment> segments;
        std::size_t kept;
    };
    const auto room = Rectangle(0, 0, 4, 5);
    // Five edges remain where the extra wall touches the room, because its junction cuts one room
    // wall in two and pruning does not join the halves again. The hanging chain has to go from its
    // open end inwards: the wall at x = 4 to 6 becomes a dead end only once the one behind it is
    // gone. The tree touches nothing, so the room keeps its 4 edges.
    const Case cases[] = {
        {"a closed loop", room, 4},
        {"a free-standing wall", Plus(room, {Segment(1, 1, 2, 1)}), 4},
        {"a chain hanging off the room", Plus(room, {Segment(4, 2, 6, 2), Segment(6, 2, 6, 4)}), 5},
        {"a wall sticking into the room", Plus(room, {Segment(0, 2.5, 1.5, 2.5)}), 5},
        {"a tree of walls beside the room",
         Plus(room, {Segment(6, 0, 6, 4), Segment(6, 2, 8, 2), Segment(7, 2, 7, 3)}), 4},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        WallGraph graph = GraphOf(c.segments);
        const std::size_t nodes = graph.nodes.size();
        WallGraphBuilder::PruneDeadEnds(graph);
        EXPECT_EQ(graph.edges.size(), c.kept) << c.name;
        // Pruning leaves the nodes in place, even those without edges, so the node indices held by
        // the remaining edges stay valid.
        EXPECT_EQ(graph.nodes.size(), nodes) << c.name;
        for (const auto& e : graph.edges) { // what is kept is the room
            // Relies on the room's segments standing first in each input, so that an index below 4
            // means a wall of the room.
            const WallGraphSegment& s = graph.segments[e.segmentIndex];
            EXPECT_LT(static_cast<std::size_t>(e.segmentIndex), room.size())
                << c.name << ": " << s.x0 << "," << s.y0;
        }
        // Holds only for the closed loop, the one input without extra walls: when nothing is
        // removed, no line about pruning may be reported.
        if (c.kept == graph.edges.size() && c.segments.size() == room.size()) {
            EXPECT_THAT(ReportTexts(), Not(Contains(HasSubstr("Pruned")))) << c.name;
        }
    }
}

// The grids only choose which pairs are tested: nodes, edges and their order are the pairwise
// search's, on plans with oblique walls, T-junctions, crossings, near misses and stray walls.
TEST_F(WallGraphTest, TheGridSearchBuildsThePairwiseSearchsGraph) {
    std::vector<std::vector<WallGraphSegment>> inputs;
    TavroTest::ProjectShape shape;
    shape.rooms = 6;
    shape.stories = 1;
    std::vector<WallGraphSegment> plan;
    for (const auto& w : TavroTest::GenerateProject(shape).walls)
        plan.push_back(Segment(w.begin.x, w.begin.y, w.end.x, w.end.y, w.thickness));
    inputs.push_back(plan);

    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 20.0), length(-3.0, 3.0), offset(-0.007, 0.007);
    std::vector<WallGraphSegment> scattered;
    for (int i = 0; i < 300; ++i) {
        double x = coordinate(random), y = coordinate(random);
        if (i % 3 == 0 && !scattered.empty()) { // start near an earlier end: merges and near misses
            const WallGraphSegment& e = scattered[random() % scattered.size()];
            x = e.x1 + offset(random);
            y = e.y1 + offset(random);
        }
        if (i % 7 == 0) { // axis-parallel on whole metres, often collinear with another
            y = std::floor(y);
            scattered.push_back(Segment(x, y, x + length(random), y));
        } else {
            scattered.push_back(Segment(x, y, x + length(random), y + length(random)));
        }
    }
    inputs.push_back({Segment(-1e300, 0, 1e300, 0), Segment(0, -1e300, 0, 1e300), Segment(1, 1, 1, 1),
                      Segment(5, -1, 5, 1)});
    inputs.push_back({Segment(2, 2, 2, 2), Segment(2, 2, 2, 2)});
    // Corners just below and left of the origin, and a wall whose finite end meets another.
    inputs.push_back(Rectangle(-0.03, -0.03, 4, 5));
    inputs.push_back({Segment(-0.01, -0.02, -0.01, 1), Segment(-0.013, -0.02, 1, -0.02)});
    inputs.push_back({Segment(0, 0, 4, 0), Segment(NAN, 1, 2, 0.003), Segment(3, INFINITY, 3, -0.002)});
    // A point a hair below a cell's edge, merged with a node on the other side.
    inputs.push_back({Segment(-1e-19, 0, -1e-19, 1), Segment(0.005, 0, 0.005, -1)});
    scattered.push_back(Segment(NAN, 1, 2, 2));
    scattered.push_back(Segment(1, 1, INFINITY, 2));
    inputs.push_back(scattered);
    // Short walls packed around the origin: many crossings and merges in the cells on either side.
    std::uniform_real_distribution<double> nearOrigin(-0.15, 0.15), shortLength(-0.08, 0.08);
    std::vector<WallGraphSegment> packed;
    for (int i = 0; i < 200; ++i) {
        const double x = nearOrigin(random), y = nearOrigin(random);
        packed.push_back(i % 2 == 0 ? Segment(x, y, x + shortLength(random), y + shortLength(random))
                                    : Segment(x, y, x + shortLength(random), y));
    }
    inputs.push_back(packed);
    // Ends 3 mm apart along a line across several cells, met from both directions: which ends
    // merge depends on the order in which their nodes came.
    for (const int step : {1, -1}) {
        std::vector<WallGraphSegment> comb;
        for (int i = 0; i <= 120; ++i) {
            const double x = 0.003 * (step > 0 ? i : 120 - i) - 0.1;
            comb.push_back(Segment(x, 0.079, x + 0.5, 1));
        }
        inputs.push_back(comb);
    }

    // Each input on its own: a failed assertion stops only that input.
    auto compare = [](std::size_t k, const std::vector<WallGraphSegment>& input) {
        WallGraph expected;
        TavroTest::BuildGraphPairwise(input, expected, 0.005);
        WallGraph graph = GraphOf(input);
        ASSERT_EQ(graph.nodes.size(), expected.nodes.size()) << k;
        for (std::size_t n = 0; n < graph.nodes.size(); ++n) {
            const auto& a = graph.nodes[n];
            const auto& b = expected.nodes[n];
            EXPECT_TRUE((a.x == b.x || (std::isnan(a.x) && std::isnan(b.x))) &&
                        (a.y == b.y || (std::isnan(a.y) && std::isnan(b.y))))
                << k << ": node " << n;
        }
        ASSERT_EQ(graph.edges.size(), expected.edges.size()) << k;
        for (std::size_t e = 0; e < graph.edges.size(); ++e) {
            EXPECT_EQ(graph.edges[e].nodeA, expected.edges[e].nodeA) << k << ": edge " << e;
            EXPECT_EQ(graph.edges[e].nodeB, expected.edges[e].nodeB) << k << ": edge " << e;
            EXPECT_EQ(graph.edges[e].segmentIndex, expected.edges[e].segmentIndex) << k << ": edge " << e;
        }
        WallGraph prunedExpected = expected;
        TavroTest::PruneDeadEndsByScan(prunedExpected);
        WallGraphBuilder::PruneDeadEnds(graph);
        ASSERT_EQ(graph.edges.size(), prunedExpected.edges.size()) << k;
        for (std::size_t e = 0; e < graph.edges.size(); ++e)
            EXPECT_EQ(graph.edges[e].segmentIndex, prunedExpected.edges[e].segmentIndex)
                << k << ": edge " << e;
    };
    for (std::size_t k = 0; k < inputs.size(); ++k)
        compare(k, inputs[k]);
}

// Walls as the host has them: only the story's straight and trapezoidal walls with a length and
// finite coordinates, in list order.
TEST_F(WallGraphTest, CollectingTakesTheStorysStraightAndTrapezoidalWalls) {
    TavroTest::OpenWalls({{0, 0, 4, 0, 0.2},
                          {4, 0, 4, 5, 0.3},
                          {0, 1, 0, 1.0005, 0.2},
                          {9, 0, 9, 4, 0.2, "Interior", 1},
                          {4, 5, 0, 5, 0.2},
                          {0, 5, 0, 0, 0.2},
                          {1, 1, 3, 1, 0.2}});
    // W2 becomes trapezoidal (0.3 to 0.1), W5 polygonal, W7 trapezoidal with no end thickness.
    ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("change"),
                                        [] {
                                            struct Change {
                                                const char* name;
                                                API_WallTypeID type;
                                                double thickness1;
                                            };
                                            for (const Change& c : {Change{"W2", APIWtyp_Trapez, 0.1},
                                                                    Change{"W5", APIWtyp_Poly, 0.1},
                                                                    Change{"W7", APIWtyp_Trapez, NAN}}) {
                                                API_Element element {}, mask {};
                                                element.header.guid = HostDriver::ElementId(c.name);
                                                ACAPI_Element_Get(&element);
                                                element.wall.type = c.type;
                                                element.wall.thickness1 = c.thickness1;
                                                mask.wall.type = APIWtyp_Poly;
                                                std::memset(&mask.wall.thickness1, 0xFF, sizeof(double));
                                                GSErrCode err =
                                                    ACAPI_Element_Change(&element, &mask, nullptr, 0, true);
                                                if (err != NoError)
                                                    return err;
                                            }
                                            return NoError;
                                        }),
              NoError);
    std::vector<WallGraphSegment> segments;
    ASSERT_TRUE(WallGraphBuilder::CollectWallSegments(0, segments));
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].wall, HostDriver::ElementId("W1"));
    EXPECT_EQ(segments[1].wall, HostDriver::ElementId("W2"));
    EXPECT_DOUBLE_EQ(segments[1].thickness, 0.2);
    EXPECT_EQ(segments[2].wall, HostDriver::ElementId("W6"));
    EXPECT_FALSE(segments[2].isExterior);
    EXPECT_EQ(ReportTexts().back(),
              "[WARNING] WallGraphBuilder: Skipping a wall whose geometry is not finite: " +
                  std::string(APIGuidToString(HostDriver::ElementId("W7")).ToCStr().Get()));

    HostDriver::FailNthCall("ACAPI_Element_GetElemList", 1, APIERR_GENERAL);
    WallGraph graph;
    EXPECT_FALSE(WallGraphBuilder::BuildGraph(0, graph));
    EXPECT_EQ(ReportTexts().back(),
              "[ERROR] WallGraphBuilder: ACAPI_Element_GetElemList failed: -2130313215");
    EXPECT_FALSE(WallGraphBuilder::BuildGraph(5, graph));
    EXPECT_EQ(ReportTexts().back(), "[WARNING] WallGraphBuilder: No wall segments found on this floor");
}

} // namespace
