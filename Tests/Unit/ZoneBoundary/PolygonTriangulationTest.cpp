/*
 * Checks how a polygon face, given as indices into a shared point list, is cut into triangles that
 * name the same indices. The tests run tables of faces through one call and compare its return
 * value, the output array and the report lines, expecting one line on refusal and silence on
 * success. Output arrays that start with stale triangles show that a call replaces what it is
 * given. Host state is reset before each table row, so a row sees only its own report.
 */
#include "ZoneBoundary/PolygonTriangulation.hpp"

#include "HostTest.hpp"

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

// Indices 0 to 3 are valid here, which makes 4 the first index past the end in the refusal cases.
const Points UnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Half the cross product of two sides. The absolute value makes both windings count alike, so
// these tests do not pin the corner order of a triangle.
double TriangleArea(const Points& points, const GS::Array<int>& t) {
    const auto& a = points[t[0]];
    const auto& b = points[t[1]];
    const auto& c = points[t[2]];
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
    // The expected lines also fix which check speaks: an index out of range is named by its value,
    // even when the face is already a triangle, while collinear or NaN corners pass the count and
    // index checks and are refused for giving no triangles.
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
        // A leftover triangle goes in, so the emptiness check below proves that a refusal clears
        // the output.
        GS::Array<GS::Array<int>> triangles = {{9, 9, 9}};
        EXPECT_FALSE(PolygonTriangulation::Triangulate(c.face, c.points, triangles)) << c.name;
        EXPECT_TRUE(triangles.IsEmpty()) << c.name;
        EXPECT_THAT(ReportTexts(), ElementsAre(c.line)) << c.name;
    }
}

TEST_F(PolygonTriangulationTest, TriangleFaceIsReturnedAsItStands) {
    GS::Array<GS::Array<int>> triangles = {{0, 1, 2}, {1, 2, 3}};
    // Only points 2, 5 and 7 form the triangle; the rest are decoys. A result of 0, 1, 2, meaning
    // positions within the face, would fail.
    const Points points = {{9, 9}, {9, 9}, {0, 0}, {9, 9}, {9, 9}, {1, 0}, {9, 9}, {0, 1}};
    ASSERT_TRUE(PolygonTriangulation::Triangulate({2, 5, 7}, points, triangles));
    EXPECT_EQ(triangles, (GS::Array<GS::Array<int>>{{2, 5, 7}}));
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
    };
    // The L shape is named through a face whose indices are neither in order nor all of the points.
    const Points lPoints = {{1, 1}, {9, 9}, {3, 0}, {1, 3}, {9, 9}, {0, 0}, {3, 1}, {0, 3}};
    // Faces with a dangling edge walk out to its end and straight back; the end adds no area.
    const Points edgeSpike = {{0, 0}, {2, 0}, {2, 1}, {5, 1}, {2, 1}, {0, 2}};
    // Without the spike up to (2, 6) this is a triangle of base 4 and height 3: area 6, one
    // triangle, three corners.
    const Points apexSpike = {{0, 0}, {4, 0}, {2, 3}, {2, 6}, {2, 3}};
    // Dropping the walk to (5, 1) and back leaves an L of six corners: 3 x 1 plus 1 x 2 gives area
    // 5, in 6 - 2 = 4 triangles.
    const Points notchSpike = {{0, 0}, {3, 0}, {3, 1}, {5, 1}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    const Case cases[] = {
        {"square", {0, 1, 2, 3}, UnitSquare, 2, 1.0, 4},
        {"L shape", {5, 2, 6, 0, 3, 7}, lPoints, 4, 5.0, 6},
        {"spike from an edge", {0, 1, 2, 3, 4, 5}, edgeSpike, 2, 3.0, 4},
        {"spike from the apex", {0, 1, 2, 3, 4}, apexSpike, 1, 6.0, 3},
        {"spike from a notch", {0, 1, 2, 3, 4, 5, 6, 7}, notchSpike, 4, 5.0, 6},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        GS::Array<GS::Array<int>> triangles;
        ASSERT_TRUE(PolygonTriangulation::Triangulate(c.face, c.points, triangles)) << c.name;
        ASSERT_EQ(triangles.GetSize(), c.triangles) << c.name;
        double area = 0;
        // Keyed by coordinates, not by index, because a spike's foot appears in the face under two
        // indices: in edgeSpike both 2 and 4 are (2, 1) and must count as one corner.
        std::set<std::pair<double, double>> used;
        for (const GS::Array<int>& t : triangles) {
            // Both this and the membership check must stop the test on failure, since the code
            // after them indexes the triangle and the points unchecked.
            ASSERT_EQ(t.GetSize(), 3u) << c.name;
            for (int index : t) {
                ASSERT_TRUE(c.face.Contains(index)) << c.name << ": " << index;
                used.insert(c.points[index]);
            }
            area += TriangleArea(c.points, t);
        }
        EXPECT_EQ(used.size(), c.corners) << c.name;
        // Absolute areas are summed, so an overlap adds to the total and a gap takes from it.
        EXPECT_NEAR(area, c.area, 1e-12) << c.name;
        EXPECT_THAT(ReportTexts(), IsEmpty()) << c.name;
    }
}

} // namespace
