#include "FurnitureTest.hpp"

#include "Builders/Furniture2DScript.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace {

using BuilderTests::Shape;
using Tavro::Builders::FormatScriptEdge;
using Tavro::Builders::FurnitureLibraryManager;
using Tavro::Builders::MakeFurniture2DScript;
using ::testing::ElementsAre;

using BuilderTests::kInf;
using BuilderTests::kNaN;

// A script line with the host's end of line.
std::string Line(const char* text) {
    // The conversion to std::string makes this a concatenation and not pointer arithmetic.
    return text + std::string(GS::EOL);
}

// The result starts with a stray point; if the sampler appended without clearing, (1, 2) would
// lead every list. Only x and y are returned, so z is checked here.
std::vector<std::pair<double, double>> Tessellated(const std::vector<std::pair<double, double>>& points) {
    GS::Array<TavroPoint3D> result;
    result.Push(TavroPoint3D{1, 2, 3}); // emptied first
    FurnitureLibraryManager::TessellateShape(Shape("bezier_curve", points).points, result);
    std::vector<std::pair<double, double>> xy;
    for (const TavroPoint3D& point : result) {
        EXPECT_EQ(point.z, 0.0);
        xy.emplace_back(point.x, point.y);
    }
    return xy;
}

TEST(FurnitureTessellation, SamplesQuadraticAndCubicCurvesAndKeepsOtherShapes) {
    EXPECT_TRUE(Tessellated({}).empty());
    EXPECT_THAT(Tessellated({{5, 6}}), ElementsAre(std::pair{5.0, 6.0}));
    // Both later points lie within 0.1 of the first in each axis, so the curve shrinks to its
    // start.
    EXPECT_THAT(Tessellated({{5, 6}, {5.1, 5.9}, {4.9, 6.1}}), ElementsAre(std::pair{5.0, 6.0}));
    EXPECT_THAT(Tessellated({{0, 0}, {100, 0}}), ElementsAre(std::pair{0.0, 0.0}, std::pair{100.0, 0.0}));
    // Only three or four points are sampled as a curve; five are passed on as they are.
    EXPECT_EQ(Tessellated({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}).size(), 5u);

    // Nine points make eight steps of t = 1/8. At index 2, t is 0.25: x = 0.375 * 100 + 0.0625 *
    // 200 = 50 and y = 0.375 * 200 = 75. The comparison is exact, so the end point must not carry
    // a rounding error.
    const auto quadratic = Tessellated({{0, 0}, {100, 200}, {200, 0}});
    ASSERT_EQ(quadratic.size(), 9u);
    EXPECT_EQ(quadratic.front(), (std::pair{0.0, 0.0}));
    EXPECT_EQ(quadratic[2], (std::pair{50.0, 75.0})); // t = 0.25
    EXPECT_EQ(quadratic[4], (std::pair{100.0, 100.0}));
    EXPECT_EQ(quadratic.back(), (std::pair{200.0, 0.0}));

    // At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8, so x = 37.5 + 12.5 = 50 and y = 2 * 37.5 =
    // 75.
    const auto cubic = Tessellated({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    ASSERT_EQ(cubic.size(), 9u);
    EXPECT_EQ(cubic[4], (std::pair{50.0, 75.0}));
    EXPECT_EQ(cubic.back(), (std::pair{100.0, 0.0}));
}

// The shape is closed only because its first point is repeated at the end. Four points give three
// edges and six lines, each LINE2 followed directly by its HOTLINE2.
TEST(FurnitureScript, ClosedPolylineGivesOneLineAndHotlinePerEdgeInMetres) {
    const auto script = MakeFurniture2DScript(
        GS::Array<FurnitureShape>({Shape("polyline", {{0, 0}, {600, 0}, {600, 400}, {0, 0}})}));
    EXPECT_EQ(script.edges, 3);
    EXPECT_THAT(script.lines, ElementsAre(Line("LINE2 0.000000, 0.000000, 0.600000, 0.000000"),
                                          Line("HOTLINE2 0.000000, 0.000000, 0.600000, 0.000000"),
                                          Line("LINE2 0.600000, 0.000000, 0.600000, 0.400000"),
                                          Line("HOTLINE2 0.600000, 0.000000, 0.600000, 0.400000"),
                                          Line("LINE2 0.600000, 0.400000, 0.000000, 0.000000"),
                                          Line("HOTLINE2 0.600000, 0.400000, 0.000000, 0.000000")));
}

TEST(FurnitureScript, EdgesOfEachKindOfShape) {
    struct Case {
        const char* what;
        GS::Array<FurnitureShape> shapes;
        int edges;
    };
    // No closing edge is added, so three open points give two. A sampled curve has nine points and
    // thus eight edges. Types are matched with their case, which leaves "Polyline" out. Two shapes
    // of one edge each give 2 and not 3, because nothing joins the end of one to the start of the
    // next. A step counts once it exceeds 0.1 in either axis.
    const std::vector<Case> cases = {
        {"open polyline is not closed",
         GS::Array<FurnitureShape>({Shape("polyline", {{0, 0}, {100, 0}, {100, 100}})}), 2},
        {"quadratic curve",
         GS::Array<FurnitureShape>({Shape("bezier_curve", {{0, 0}, {100, 200}, {200, 0}})}), 8},
        {"cubic curve",
         GS::Array<FurnitureShape>({Shape("bezier_curve", {{0, 0}, {0, 100}, {100, 100}, {100, 0}})}), 8},
        {"curve of two points", GS::Array<FurnitureShape>({Shape("bezier_curve", {{0, 0}, {100, 0}})}), 1},
        {"curve of five points",
         GS::Array<FurnitureShape>({Shape("bezier_curve", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}})}), 4},
        {"curve within 0.1 of its start",
         GS::Array<FurnitureShape>({Shape("bezier_curve", {{0, 0}, {0.1, 0}, {0, 0.1}})}), 0},
        {"unknown type skipped",
         GS::Array<FurnitureShape>(
             {Shape("circle", {{0, 0}, {100, 0}}), Shape("Polyline", {{0, 0}, {1, 1}})}),
         0},
        {"single point", GS::Array<FurnitureShape>({Shape("polyline", {{0, 0}})}), 0},
        {"shapes add up",
         GS::Array<FurnitureShape>(
             {Shape("polyline", {{0, 0}, {100, 0}}), Shape("polyline", {{0, 0}, {0, 100}})}),
         2},
        {"0.1 step in one axis is kept",
         GS::Array<FurnitureShape>({Shape("polyline", {{0, 0}, {0.11, 0}, {0.11, 0.11}})}), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeFurniture2DScript(c.shapes).edges, c.edges) << c.what;
}

TEST(FurnitureScript, TinyStepsAndPointsThatAreNotFiniteAreLeftOut) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> points;
    };
    // Every row has one point that must go, leaving a single edge from (0, 0) to (1000, 0). The
    // edge joins the neighbours of the dropped point instead of breaking there. When the first
    // point is the bad one, the line starts at the second.
    const std::vector<Case> cases = {
        {"0.05 mm step", {{0, 0}, {0.05, 0.05}, {1000, 0}}},
        {"step of exactly 0.1 mm", {{0, 0}, {0.1, -0.1}, {1000, 0}}},
        {"not a number", {{0, 0}, {kNaN, 500}, {1000, 0}}},
        {"infinite", {{0, 0}, {300, kInf}, {1000, 0}}},
        {"not a number first", {{-kInf, 0}, {0, 0}, {1000, 0}}},
    };
    for (const Case& c : cases) {
        const auto script = MakeFurniture2DScript(GS::Array<FurnitureShape>({Shape("polyline", c.points)}));
        EXPECT_EQ(script.edges, 1) << c.what;
        EXPECT_THAT(script.lines, ElementsAre(Line("LINE2 0.000000, 0.000000, 1.000000, 0.000000"),
                                              Line("HOTLINE2 0.000000, 0.000000, 1.000000, 0.000000")))
            << c.what;
    }
    // One control point that isn't a number spoils every sample it is weighted into, so no two
    // finite points remain to form an edge.
    const auto curve = MakeFurniture2DScript(
        GS::Array<FurnitureShape>({Shape("bezier_curve", {{0, 0}, {kNaN, 0}, {100, 100}})}));
    EXPECT_EQ(curve.edges, 0);
}

TEST(FurnitureScript, FormattedLineNeverExceedsItsBuffer) {
    const TavroPoint3D from{0, 0, 0}, to{1000, 2000, 0};
    const std::string line = Line("LINE2 0.000000, 0.000000, 1.000000, 2.000000");
    // Filled with a marker, so that a write past the stated capacity can be seen.
    std::vector<char> buffer(64, 'x');
    EXPECT_EQ(FormatScriptEdge(buffer.data(), buffer.size(), "LINE2", from, to), line.size());
    EXPECT_EQ(std::string(buffer.data()), line);
    // A capacity equal to the text's length is one too small, as the terminating zero needs a byte
    // as well. A line that doesn't fit is dropped whole: the result is 0 and the buffer holds an
    // empty string.
    for (std::size_t capacity : {line.size(), std::size_t{8}, std::size_t{1}}) {
        std::fill(buffer.begin(), buffer.end(), 'x');
        EXPECT_EQ(FormatScriptEdge(buffer.data(), capacity, "LINE2", from, to), 0u) << capacity;
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_EQ(buffer[capacity], 'x') << "written past the buffer of " << capacity;
    }
    // 1e300 mm is 1e297 m, which prints 298 digits before the point and seven characters from it
    // on. Four such numbers come to more than 1200 characters and still fit into 4096.
    const TavroPoint3D huge{1e300, -1e300, 0};
    char big[4096];
    const std::size_t length = FormatScriptEdge(big, sizeof big, "HOTLINE2", huge, huge);
    EXPECT_GT(length, 1000u);
    EXPECT_EQ(length, std::strlen(big));
}

TEST(FurnitureSize, ExtentOfAllPointsWithDefaultsForEmptyDirections) {
    struct Case {
        const char* what;
        GS::Array<FurnitureShape> shapes;
        double width, depth;
    };
    // A direction without extent gets 100. The combined row runs from -100 to 500 in x and from
    // -350 to 50 in y, so 600 by 400, and "circle" counts here although the script skips it. A
    // point with one bad coordinate is ignored as a whole; otherwise 9000 would stretch the depth.
    const std::vector<Case> cases = {
        {"no shapes", {}, 100, 100},
        {"one point", GS::Array<FurnitureShape>({Shape("polyline", {{5, 5}})}), 100, 100},
        {"horizontal line", GS::Array<FurnitureShape>({Shape("polyline", {{0, 10}, {250, 10}})}), 250, 100},
        {"vertical line", GS::Array<FurnitureShape>({Shape("polyline", {{10, 0}, {10, 300}})}), 100, 300},
        {"over all shapes, any type",
         GS::Array<FurnitureShape>(
             {Shape("polyline", {{-100, 0}, {200, 50}}), Shape("circle", {{0, -350}, {500, 0}})}),
         600, 400},
        {"points that are not finite ignored",
         GS::Array<FurnitureShape>({Shape("polyline", {{0, 0}, {kNaN, 9000}, {600, kInf}, {600, 400}})}), 600,
         400},
    };
    for (const Case& c : cases) {
        // Values that can't be results, so an output left unwritten fails the comparison.
        double width = -1, depth = -1;
        FurnitureLibraryManager::ComputeTemplateSize(c.shapes, width, depth);
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(depth, c.depth) << c.what;
    }
}

} // namespace

namespace {

// Many shapes are cut once the part's points are drawn: no script runs on unbounded.
TEST(Furniture2DScript, ManyShapesAreCutAtThePartsBound) {
    GS::Array<FurnitureShape> shapes;
    for (int i = 0; i < 5000; ++i)
        shapes.Push(Shape("polyline", {{0, 10.0 * i}, {100, 10.0 * i}}));
    const auto script = MakeFurniture2DScript(shapes);
    EXPECT_EQ(script.givenPoints, 10000u);
    EXPECT_EQ(script.drawnPoints, Tavro::Builders::Furniture2DScript::MaxPoints);
    EXPECT_EQ(script.edges, static_cast<int>(Tavro::Builders::Furniture2DScript::MaxPoints / 2));
    EXPECT_TRUE(script.Reduced());
}

} // namespace
