#include "ZoneBoundary/PolygonTriangulation.hpp"

#include "HostTest.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using PolygonTriangulationTest = TavroTest::HostTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Points = GS::Array<std::pair<double, double>>;

constexpr double kPi = 3.14159265358979323846;

// Indices 0 to 3 are valid here, which makes 4 the first index past the end in the refusal cases.
const Points UnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// The area of the triangle at the flat triangles' index t.
double TriangleArea(const Points& points, const GS::Array<int>& triangles, UIndex t) {
    const auto& a = points[triangles[t]];
    const auto& b = points[triangles[t + 1]];
    const auto& c = points[triangles[t + 2]];
    return std::fabs((b.first - a.first) * (c.second - a.second) -
                     (b.second - a.second) * (c.first - a.first)) /
           2;
}

TEST_F(PolygonTriangulationTest, RejectsFacesItCannotTriangulate) {
    struct Case {
        const char* name;
        GS::Array<int> face;
        Points points;
        std::string line;
    };
    const Case cases[] = {
        {"two corners",
         {0, 1},
         UnitSquare,
         "[WARNING] PolygonTriangulation: Polygon has only 2 vertices (minimum 3 required)"},
        {"no corners",
         {},
         UnitSquare,
         "[WARNING] PolygonTriangulation: Polygon has only 0 vertices (minimum 3 required)"},
        {"index equal to the point count",
         {0, 1, 4, 3},
         UnitSquare,
         "[ERROR] PolygonTriangulation: Vertex index 4 out of bounds (vertex count: 4)"},
        {"negative index",
         {0, 1, 2, -1},
         UnitSquare,
         "[ERROR] PolygonTriangulation: Vertex index -1 out of bounds (vertex count: 4)"},
        {"triangle with an index equal to the point count",
         {0, 4, 2},
         UnitSquare,
         "[ERROR] PolygonTriangulation: Vertex index 4 out of bounds (vertex count: 4)"},
        {"triangle with a negative index",
         {-1, 1, 2},
         UnitSquare,
         "[ERROR] PolygonTriangulation: Vertex index -1 out of bounds (vertex count: 4)"},
        {"collinear corners",
         {0, 1, 2, 3},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         "[ERROR] PolygonTriangulation: Earcut returned empty result for polygon with 4 vertices"},
        {"non-finite corner",
         {0, 1, 2, 3},
         {{0, 0}, {1, 0}, {1, std::numeric_limits<double>::quiet_NaN()}, {0, 1}},
         "[ERROR] PolygonTriangulation: Earcut returned empty result for polygon with 4 vertices"},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        GS::Array<int> triangles = {9, 9, 9};
        EXPECT_FALSE(PolygonTriangulation::Triangulate(c.face, c.points, triangles)) << c.name;
        EXPECT_TRUE(triangles.IsEmpty()) << c.name;
        EXPECT_THAT(ReportTexts(), ElementsAre(c.line)) << c.name;
    }
}

TEST_F(PolygonTriangulationTest, TriangleFaceIsReturnedAsItStands) {
    GS::Array<int> triangles = {0, 1, 2, 1, 2, 3};
    const Points points = {{9, 9}, {9, 9}, {0, 0}, {9, 9}, {9, 9}, {1, 0}, {9, 9}, {0, 1}};
    ASSERT_TRUE(PolygonTriangulation::Triangulate({2, 5, 7}, points, triangles));
    EXPECT_EQ(triangles, (GS::Array<int>{2, 5, 7}));
    EXPECT_THAT(ReportTexts(), IsEmpty());
}

TEST_F(PolygonTriangulationTest, TrianglesHoldTheFaceIndicesAndCoverTheFace) {
    struct Case {
        const char* name;
        GS::Array<int> face;
        Points points;
        UIndex triangles;
        double area;
        std::size_t corners; // distinct points the triangles use
        GS::Array<GS::Array<int>> holes = {};
    };
    // The L shape is named through a face whose indices are neither in order nor all of the points.
    const Points lPoints = {{1, 1}, {9, 9}, {3, 0}, {1, 3}, {9, 9}, {0, 0}, {3, 1}, {0, 3}};
    // Faces with a dangling edge walk out to its end and straight back; the end adds no area.
    const Points edgeSpike = {{0, 0}, {2, 0}, {2, 1}, {5, 1}, {2, 1}, {0, 2}};
    const Points apexSpike = {{0, 0}, {4, 0}, {2, 3}, {2, 6}, {2, 3}};
    const Points notchSpike = {{0, 0}, {3, 0}, {3, 1}, {5, 1}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    // Holes named out of order, one of them the wrong way round.
    const Points columns = {{2, 2}, {3, 2}, {3, 3}, {2, 3},  {8, 2},  {8, 3},
                            {9, 3}, {9, 2}, {0, 0}, {12, 0}, {12, 6}, {0, 6}};
    // A hole of 200 points, finely enough to take the triangulator's path for large holes.
    Points roundHole = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    GS::Array<int> roundHoleRing;
    for (int k = 0; k < 200; ++k) {
        roundHoleRing.Push(static_cast<int>(roundHole.GetSize()));
        roundHole.Push({std::cos(2 * kPi * k / 200), std::sin(2 * kPi * k / 200)});
    }
    const Case cases[] = {
        {"square", {0, 1, 2, 3}, UnitSquare, 2, 1.0, 4},
        {"L shape", {5, 2, 6, 0, 3, 7}, lPoints, 4, 5.0, 6},
        {"spike from an edge", {0, 1, 2, 3, 4, 5}, edgeSpike, 2, 3.0, 4},
        {"spike from the apex", {0, 1, 2, 3, 4}, apexSpike, 1, 6.0, 3},
        {"spike from a notch", {0, 1, 2, 3, 4, 5, 6, 7}, notchSpike, 4, 5.0, 6},
        {"room with two columns", {8, 9, 10, 11}, columns, 14, 70.0, 12, {{3, 2, 1, 0}, {4, 5, 6, 7}}},
        {"square around a round hole",
         {0, 1, 2, 3},
         roundHole,
         200 + 4,
         16 - 100 * std::sin(2 * kPi / 200),
         204,
         {roundHoleRing}},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        GS::Array<int> triangles;
        ASSERT_TRUE(PolygonTriangulation::Triangulate(c.face, c.holes, c.points, triangles)) << c.name;
        ASSERT_EQ(triangles.GetSize(), 3 * c.triangles) << c.name;
        double area = 0;
        std::set<std::pair<double, double>> used;
        for (UIndex t = 0; t < triangles.GetSize(); t += 3) {
            for (UIndex k = t; k < t + 3; ++k) {
                const int index = triangles[k];
                ASSERT_TRUE(c.face.Contains(index) ||
                            std::any_of(c.holes.begin(), c.holes.end(),
                                        [&](const auto& h) { return h.Contains(index); }))
                    << c.name << ": " << index;
                used.insert(c.points[index]);
            }
            area += TriangleArea(c.points, triangles, t);
        }
        EXPECT_EQ(used.size(), c.corners) << c.name;
        EXPECT_NEAR(area, c.area, 1e-12) << c.name;
        EXPECT_THAT(ReportTexts(), IsEmpty()) << c.name;
    }
}

} // namespace
