#include <mapbox/earcut.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Point = std::array<double, 2>;
using Ring = std::vector<Point>;
using Polygon = std::vector<Ring>;

constexpr double kPi = 3.14159265358979323846;

// The first point is not repeated at the end, so a ring of n points has n sides. Negating the
// angle for clockwise keeps the same starting point (cx + r, cy) and reverses only the direction.
Ring Circle(double cx, double cy, double r, int n, bool clockwise = false) {
    Ring ring;
    for (int k = 0; k < n; ++k) {
        // kPi stands first, so the whole product is computed in double and k / n is never an
        // integer division. With n = 12 the step is 30 degrees.
        const double t = 2 * kPi * k / n * (clockwise ? -1 : 1);
        ring.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return ring;
}

// Outer and inner points alternate, beginning with an outer one at angle 0. Star(8, 0.3, 1) gives
// 16 points 22.5 degrees apart.
Ring Star(int spikes, double inner, double outer) {
    Ring ring;
    for (int k = 0; k < 2 * spikes; ++k) {
        const double t = kPi * k / spikes;
        const double r = k % 2 ? inner : outer;
        ring.push_back({r * std::cos(t), r * std::sin(t)});
    }
    return ring;
}

// A strip winding outwards: out along one arm, back along the other.
Ring Spiral(int steps) {
    // The angle covers two full turns and the radius grows with it, from 1 to about 13.6.
    // Neighbouring turns lie 2 * pi, about 6.28, apart while the strip is 0.6 wide, so it does not
    // meet itself. The ring has 2 * (steps + 1) points, 122 for 60 steps.
    Ring ring;
    for (int k = 0; k <= steps; ++k) {
        const double t = 4 * kPi * k / steps;
        ring.push_back({(1 + t) * std::cos(t), (1 + t) * std::sin(t)});
    }
    for (int k = steps; k >= 0; --k) {
        const double t = 4 * kPi * k / steps;
        ring.push_back({(1.6 + t) * std::cos(t), (1.6 + t) * std::sin(t)});
    }
    return ring;
}

// Star-shaped around the origin, hence simple, with random radii.
Ring RandomStar(std::mt19937& rng, int n, double rMin, double rMax) {
    // The generator comes in by reference, so each ring moves it on and the order of calls decides
    // the shapes. The standard fixes the sequence of mt19937 but not how the distribution maps it,
    // so radii can differ between standard libraries.
    std::uniform_real_distribution<double> radius(rMin, rMax);
    Ring ring;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * kPi * k / n;
        const double r = radius(rng);
        ring.push_back({r * std::cos(t), r * std::sin(t)});
    }
    return ring;
}

// Spikes along the rays from the origin: at ring[k] out to (1 + length) times it and back (length > 0,
// out of a star), or in by that share of it (length < 0).
Ring WithSpikes(const Ring& ring, const std::vector<std::pair<int, double>>& spikes) {
    Ring result;
    for (int k = 0; k < static_cast<int>(ring.size()); ++k) {
        result.push_back(ring[k]);
        for (const auto& [at, length] : spikes) {
            // The position wraps around the ring: at = 60 on a ring of 40 points puts the spike at
            // ring[20]. A negative position would never match, as its remainder is negative or
            // zero for k above 0.
            if (at % static_cast<int>(ring.size()) == k) {
                // The tip and a second copy of the base point follow the original point, so one
                // spike adds two points and no area. For a point at (1, 0), length 0.6 puts the
                // tip at (1.6, 0) and -0.3 puts it at (0.7, 0).
                result.push_back({ring[k][0] * (1 + length), ring[k][1] * (1 + length)});
                result.push_back(ring[k]);
            }
        }
    }
    return result;
}

// Works on its own copy and keeps the order of rings and points, so indices computed for the
// original are valid for the result too. The scale is applied before the shift.
Polygon Transformed(Polygon polygon, double scale, double dx = 0, double dy = 0) {
    for (Ring& ring : polygon) {
        for (Point& p : ring) {
            p = {p[0] * scale + dx, p[1] * scale + dy};
        }
    }
    return polygon;
}

// Shoelace sum, positive for a counterclockwise ring and 0 for an empty one. Coordinates are taken
// relative to the first point, as products of large absolute coordinates would swamp a small area
// far from the origin. The unit square sums to 0 + 1 + 1 + 0 = 2, halved to 1.
double SignedArea(const Ring& ring) {
    double sum = 0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const Point& p = ring[k];
        const Point& q = ring[(k + 1) % ring.size()];
        sum += (p[0] - ring[0][0]) * (q[1] - ring[0][1]) - (q[0] - ring[0][0]) * (p[1] - ring[0][1]);
    }
    return sum / 2;
}

// Even-odd rule: counts the edges crossed by a ray going right from (x, y), over the outline and
// the holes together. A point in a hole crosses an even number of them and so counts as outside,
// whichever way the rings run. A spike is walked out and back, so its two crossings cancel.
bool InsidePolygon(const Polygon& polygon, double x, double y) {
    bool inside = false;
    for (const Ring& ring : polygon) {
        for (std::size_t k = 0, j = ring.size() - 1; k < ring.size(); j = k++) {
            const Point& a = ring[k];
            const Point& b = ring[j];
            // One end must be strictly above y and the other not, so a corner exactly at height y
            // is not counted twice. Horizontal edges fail this first test, which keeps the
            // division from having a zero divisor.
            if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) {
                inside = !inside;
            }
        }
    }
    return inside;
}

// The point must lie strictly on the same side of the three edges, so either winding is accepted
// and a point on an edge belongs to no triangle.
bool InTriangle(const Point& a, const Point& b, const Point& c, double x, double y) {
    auto left = [&](const Point& p, const Point& q) {
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
    };
    const double d1 = left(a, b), d2 = left(b, c), d3 = left(c, a);
    return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

struct Case {
    // Becomes part of the test's name through the generator at INSTANTIATE_TEST_SUITE_P, so it
    // must be unique and made of letters, digits or underscores.
    std::string name;
    Polygon polygon;
    bool clean;        // no repeated, collinear or touching points: exactly n + 2h - 2 triangles
    // Without this, the area of a shape of size 1e200 would overflow to infinity and that of one
    // of size 1e-200 would underflow to zero.
    double unit = 1.0; // the coordinates are divided by this before measuring
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Teeth of the given width and length, as far apart as they are wide, on a back as deep.
Ring Comb(int teeth, double width, double length) {
    Ring ring{{0, 0}};
    for (int k = 0; k < teeth; ++k) {
        const double x = 2 * width * k;
        ring.insert(ring.end(),
                    {{x + width, 0}, {x + width, -length}, {x + 2 * width, -length}, {x + 2 * width, 0}});
    }
    ring.insert(ring.end(), {{2 * width * teeth + width, 0}, {2 * width * teeth + width, width}, {0, width}});
    return ring;
}

Ring Square(double half) {
    return {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
}

// A square with rows x rows octagonal holes on a grid, whose points share rows and columns.
Polygon HoleGrid(int rows) {
    Polygon polygon{{{0, 0}, {10.0 * rows, 0}, {10.0 * rows, 10.0 * rows}, {0, 10.0 * rows}}};
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < rows; ++j) {
            polygon.push_back({{10.0 * i + 4, 10.0 * j + 2},
                               {10.0 * i + 2, 10.0 * j + 4},
                               {10.0 * i + 2, 10.0 * j + 6},
                               {10.0 * i + 4, 10.0 * j + 8},
                               {10.0 * i + 6, 10.0 * j + 8},
                               {10.0 * i + 8, 10.0 * j + 6},
                               {10.0 * i + 8, 10.0 * j + 4},
                               {10.0 * i + 6, 10.0 * j + 2}});
        }
    }
    return polygon;
}

Polygon RandomHoles(std::mt19937& rng, int holes) {
    Polygon polygon{{{0, 0}, {20.0 * holes, 0}, {20.0 * holes, 20}, {0, 20}}};
    for (int h = 0; h < holes; ++h) {
        Ring hole = RandomStar(rng, 30, 3, 8);
        std::reverse(hole.begin(), hole.end());
        for (Point& p : hole) {
            p = {p[0] + 20.0 * h + 10, p[1] + 10};
        }
        polygon.push_back(hole);
    }
    return polygon;
}

// The kinds of input the sweep takes, whether from the start (holes) or from ear clipping (combs, stars),
// and unclean ones it hands back to ear clipping.
struct SweepCase {
    std::string name;
    Polygon polygon;
    bool swept;
};

std::vector<SweepCase> SweepCases() {
    std::mt19937 rng(26);
    std::vector<SweepCase> cases = {
        {"SquareWithRoundHole", {Square(100), Circle(0, 0, 60, 600, true)}, true},
        {"Annulus", {Circle(0, 0, 100, 800), Circle(0, 0, 50, 300, true)}, true},
        {"ThinAnnulus", {Circle(0, 0, 100, 500), Circle(0, 0, 99.9, 500, true)}, true},
        {"HoleGrid", HoleGrid(8), true},
        {"RandomHoles", RandomHoles(rng, 10), true},
        {"RoomWithTwoColumns",
         {{{0, 0}, {12, 0}, {12, 6}, {0, 6}},
          {{3, 2}, {3, 3}, {4, 3}, {4, 2}},
          {{8, 2}, {8, 3}, {9, 3}, {9, 2}}},
         true},
        {"ThinComb", {Comb(100, 0.01, 10)}, true},
        {"Comb", {Comb(150, 1, 20)}, true},
        {"ManySpikedStar", {Star(300, 0.2, 1)}, true},
        // Unclean: each is left to ear clipping.
        {"HoleTouchingOutline", {Circle(0, 0, 10, 100), {{10, 0}, {5, -1}, {5, 1}}}, false},
        {"HolesTouching",
         {Circle(0, 0, 10, 100), {{0, 0}, {-2, -1}, {-2, 1}}, {{0, 0}, {2, 1}, {2, -1}}},
         false},
        {"HoleOnOutlineEdge", {Square(10), {{10, 0}, {5, -1}, {5, 1}}}, false},
    };
    return cases;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"Square", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, true});
    cases.push_back({"ClockwiseSquare", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, true});
    cases.push_back({"Convex12", {Circle(0, 0, 5, 12)}, true});
    cases.push_back({"Concave", {{{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}}, true});
    cases.push_back({"LShape", {{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}}, true});
    cases.push_back({"UShape", {{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}, true});
    cases.push_back({"Star", {Star(8, 0.3, 1)}, true});
    cases.push_back({"LargeStar", {Star(150, 0.5, 1)}, true});
    cases.push_back({"Spiral", {Spiral(60)}, true});
    cases.push_back({"LargeSpiral", {Spiral(400)}, true});
    cases.push_back(
        {"OneHole", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}}, true});
    cases.push_back({"HoleSameOrientationAsOutline",
                     {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {3, 7}, {7, 7}, {7, 3}}},
                     true});
    cases.push_back({"SeveralHoles",
                     {Circle(0, 0, 10, 20),
                      {{-6, -1}, {-4, -1}, {-5, 1.5}},
                      Circle(0.3, 0.2, 1.7, 7, true),
                      {{4, -2.5}, {7, -2}, {6.5, 2}, {4.5, 3}}},
                     true});
    {
        Polygon grid{Circle(0, 0, 10, 120)};
        for (int i = -1; i <= 1; ++i) {
            for (int j = -1; j <= 1; ++j) {
                grid.push_back(Circle(4.1 * i + 0.05 * j, 4.3 * j + 0.07 * i, 1.3, 12));
            }
        }
        cases.push_back({"GridOfHoles", grid, true});
    }
    cases.push_back({"NestedHoleInLeftNotch",
                     {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 6}, {5, 5.5}, {0, 4}},
                      {{6, 2}, {8, 2.5}, {7, 4}},
                      {{6.5, 7}, {8.5, 7.2}, {7.5, 8.5}}},
                     true});
    cases.push_back(
        {"HoleTouchingOutlineEdge", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 5}, {3, 3}, {3, 7}}}, false});
    cases.push_back({"HoleTouchingOutlineCorner",
                     {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 5}}, {{2, 5}, {5, 7}, {5, 3}}},
                     false});
    cases.push_back(
        {"HoleTouchingHole",
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {5, 2}, {5, 5}}, {{5, 5}, {8, 5}, {8, 8}}},
         false});
    cases.push_back({"DuplicatePoints",
                     {{{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 4}, {2, 1}, {2, 1}, {0, 4}, {0, 0}}},
                     false});
    cases.push_back({"CollinearPoints",
                     {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {1.5, 3}, {0, 3}, {0, 1.5}}},
                     false});
    cases.push_back(
        {"SelfTouchingOutline", {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}}, false});
    // Spikes: the ring walks out to a tip and straight back. Out of the polygon they add nothing; into
    // it they are cuts that triangles keep to either side of.
    cases.push_back({"OutwardSpikeOnEdge", {{{0, 0}, {2, 0}, {2, 1}, {5, 1}, {2, 1}, {0, 2}}}, false});
    cases.push_back({"OutwardSpikeAtApex", {{{0, 0}, {4, 0}, {2, 3}, {2, 6}, {2, 3}}}, false});
    cases.push_back(
        {"OutwardSpikeInNotch", {{{0, 0}, {3, 0}, {3, 1}, {5, 1}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}}, false});
    cases.push_back({"InwardSpike", {{{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 1}, {2, 4}, {0, 4}}}, false});
    cases.push_back(
        {"SeveralSpikes", {WithSpikes(Star(7, 0.5, 1), {{2, 0.6}, {5, -0.3}, {9, 0.8}, {12, -0.2}})}, false});
    cases.push_back({"SpikesOnHole",
                     {{{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                      {{3, 3}, {3, 7}, {1, 9}, {3, 7}, {7, 7}, {5, 5}, {7, 7}, {7, 3}}},
                     false});
    // A cut whose tip alone lies between a hole and the outline point the hole would otherwise join.
    cases.push_back(
        {"CutBetweenHoleAndOutline",
         {{{0, 0}, {8, 0}, {6, 3}, {4, 6}, {8, 0}, {20, 0}, {20, 20}, {0, 20}}, {{12, 9}, {15, 8}, {15, 11}}},
         false});
    // Holes whose bridges reach a spike's base, where two corners of the ring meet.
    cases.push_back({"HolesBesideOutwardSpike",
                     {{{-57, 0},
                       {-58, 0},
                       {-57, 0},
                       {-54, 36},
                       {0, 83},
                       {36, 54},
                       {83, 0},
                       {73, -21},
                       {63, -42},
                       {66, -44},
                       {63, -42},
                       {0, -83},
                       {-36, -54}},
                      {{16, 0}, {23, 2}, {26, 10}, {28, 3}, {36, 0}, {29, -2}, {26, -10}, {24, -3}},
                      {{-1, 26}, {-3, 28}, {0, 27}, {2, 29}, {1, 26}, {3, 24}, {0, 16}, {-2, 23}}},
                     false});
    {
        // Every point along the straight sides stays a corner: n - 2 triangles.
        const std::vector<Point> corners = {{1, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 2}, {2, 2},
                                            {2, 3}, {1, 3}, {1, 2}, {0, 2}, {0, 1}, {1, 1}};
        Ring cross;
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const Point& a = corners[k];
            const Point& b = corners[(k + 1) % corners.size()];
            for (int step = 0; step < 50; ++step) {
                cross.push_back({a[0] + (b[0] - a[0]) * step / 50, a[1] + (b[1] - a[1]) * step / 50});
            }
        }
        cases.push_back({"LongStraightRuns", {cross}, true});
    }
    {
        std::mt19937 spikes(777);
        for (int k = 0; k < 6; ++k) {
            const bool outward = k % 2 == 0;
            cases.push_back(
                {std::string(outward ? "RandomStarOutwardSpike" : "RandomStarInwardSpike") +
                     std::to_string(k / 2),
                 {WithSpikes(RandomStar(spikes, 40, 0.5, 1.0), {{5 + 11 * k, outward ? 0.7 : -0.3}})},
                 false});
        }
    }
    cases.push_back({"Tiny", Transformed({Star(6, 0.4, 1)}, 1e-200), true, 1e-200});
    cases.push_back({"Huge", Transformed({Star(6, 0.4, 1)}, 1e200), true, 1e200});
    cases.push_back(
        {"HugeWithHole",
         Transformed({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}}, 1e250), true,
         1e250});
    cases.push_back({"LargestMagnitudes",
                     {{{-1.7e308, -1.7e308}, {1.7e308, -1.7e308}, {1.7e308, 1.7e308}, {-1.7e308, 1.7e308}}},
                     true,
                     1e308});
    cases.push_back({"FarFromOrigin",
                     Transformed({{{0, 0}, {12.5, 0}, {12.5, 8}, {7, 8}, {7, 14}, {0, 14}}}, 1, 4.2e6, 5.3e6),
                     true});

    for (const SweepCase& c : SweepCases()) {
        cases.push_back({"Sweep" + c.name, c.polygon, c.swept});
    }

    std::mt19937 rng(12345);
    for (int n : {5, 17, 81, 500, 1200}) {
        cases.push_back({"RandomStar" + std::to_string(n), {RandomStar(rng, n, 0.2, 1.0)}, true});
    }
    for (int holes : {1, 4}) {
        Polygon polygon{RandomStar(rng, 200, 0.8, 1.0)};
        for (int h = 0; h < holes; ++h) {
            const double cx = h % 2 ? 0.3 : -0.3, cy = h / 2 ? 0.3 : -0.3;
            Ring hole = RandomStar(rng, 30, 0.1, 0.2);
            for (Point& p : hole) {
                p = {p[0] + cx, p[1] + cy};
            }
            polygon.push_back(hole);
        }
        cases.push_back({"RandomStarWithHoles" + std::to_string(holes), polygon, true});
    }
    return cases;
}

class EarcutProperties : public testing::TestWithParam<Case> {};

TEST_P(EarcutProperties, TrianglesCoverThePolygonWithOneWinding) {
    const Case& c = GetParam();
    const Polygon measured = Transformed(c.polygon, 1 / c.unit);

    std::size_t total = 0;
    double area = 0;
    for (std::size_t r = 0; r < measured.size(); ++r) {
        total += measured[r].size();
        area += r == 0 ? std::fabs(SignedArea(measured[r])) : -std::fabs(SignedArea(measured[r]));
    }
    std::vector<Point> points;
    for (const Ring& ring : measured) {
        points.insert(points.end(), ring.begin(), ring.end());
    }

    const std::vector<std::uint32_t> indices = mapbox::earcut<std::uint32_t>(c.polygon);
    ASSERT_EQ(indices.size() % 3, 0u);
    if (c.clean) {
        EXPECT_EQ(indices.size() / 3, total + 2 * (measured.size() - 1) - 2);
        std::vector<char> used(total, 0);
        for (std::uint32_t i : indices) {
            used[i < total ? i : 0] = 1;
        }
        EXPECT_EQ(std::count(used.begin(), used.end(), 0), 0) << "points left out";
    }

    double covered = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_LT(indices[t + k], total);
        }
        const Point& a = points[indices[t]];
        const Point& b = points[indices[t + 1]];
        const Point& d = points[indices[t + 2]];
        const double signedArea = ((b[0] - a[0]) * (d[1] - a[1]) - (b[1] - a[1]) * (d[0] - a[0])) / 2;
        EXPECT_GE(signedArea, -1e-12 * area) << "triangle " << t / 3 << " is clockwise";
        covered += signedArea;
        const double cx = (a[0] + b[0] + d[0]) / 3, cy = (a[1] + b[1] + d[1]) / 3;
        EXPECT_TRUE(InsidePolygon(measured, cx, cy)) << "triangle " << t / 3 << " lies outside";
    }
    EXPECT_NEAR(covered, area, 1e-10 * area);

    // Every point of a grid (offset so as to miss the edges) lies in exactly one triangle when it lies
    // in the polygon, else in none.
    double x0 = points[0][0], x1 = x0, y0 = points[0][1], y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]), y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
    }
    constexpr int kGrid = 30;
    int misses = 0;
    for (int gx = 0; gx < kGrid; ++gx) {
        for (int gy = 0; gy < kGrid; ++gy) {
            const double x = x0 + (x1 - x0) * (gx + 0.5137) / kGrid,
                         y = y0 + (y1 - y0) * (gy + 0.3719) / kGrid;
            int cover = 0;
            for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
                cover += InTriangle(points[indices[t]], points[indices[t + 1]], points[indices[t + 2]], x, y);
            }
            misses += cover != (InsidePolygon(measured, x, y) ? 1 : 0);
        }
    }
    EXPECT_EQ(misses, 0) << "grid points covered other than once inside and never outside";
}

INSTANTIATE_TEST_SUITE_P(Polygons, EarcutProperties, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Which path each kind takes; the triangles themselves are checked by the properties above.
TEST(Earcut, CleanHolesAndCombsTakeTheSweepAndUncleanInputEarClipping) {
    for (const SweepCase& c : SweepCases()) {
        mapbox::detail::Earcut<std::uint32_t> earcut;
        earcut(c.polygon);
        EXPECT_EQ(earcut.swept(), c.swept) << c.name;
        EXPECT_FALSE(earcut.indices.empty()) << c.name;
    }
}

// The triangulator kept between calls takes every polygon as a new one would, whatever came before: a
// polygon above the size whose memory it keeps, input it gave up on, or a polygon with holes.
TEST(Earcut, EachCallGivesWhatANewTriangulatorGives) {
    const Polygon large{Circle(0, 0, 1, 17000)};
    const Polygon unusable{{{0, 0}, {1, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}}};
    const Polygon columns{{{0, 0}, {12, 0}, {12, 6}, {0, 6}},
                          {{3, 2}, {3, 3}, {4, 3}, {4, 2}},
                          {{8, 2}, {8, 3}, {9, 3}, {9, 2}}};
    for (const Case& c : Cases()) {
        mapbox::detail::Earcut<std::uint32_t> fresh;
        fresh(c.polygon);
        for (const Polygon* before : {&large, &unusable, &columns}) {
            mapbox::earcut<std::uint32_t>(*before);
            EXPECT_EQ(mapbox::earcut<std::uint32_t>(c.polygon), fresh.indices) << c.name;
        }
    }
}

TEST(Earcut, DegenerateOrNonFiniteInputGivesNoTriangles) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The bow tie crosses itself and its two halves have opposite signs, so its signed area is 0.
    // One non-finite coordinate in a hole empties the whole result, unlike the degenerate holes in
    // DegenerateHolesAreLeftOut, which are merely skipped.
    const std::vector<std::pair<std::string, Polygon>> inputs = {
        {"no rings", {}},
        {"empty outline", {{}}},
        {"one point", {{{1, 1}}}},
        {"two points", {{{0, 0}, {1, 1}}}},
        {"three collinear", {{{0, 0}, {1, 1}, {2, 2}}}},
        {"four collinear", {{{0, 0}, {0, 1}, {0, 2}, {0, 3}}}},
        {"one point repeated", {{{2, 3}, {2, 3}, {2, 3}, {2, 3}}}},
        {"there and back", {{{0, 0}, {1, 0}, {2, 0}, {1, 0}}}},
        {"balanced bow tie", {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}}},
        {"collinear outline with hole", {{{0, 0}, {1, 0}, {2, 0}}, {{0.2, 0.1}, {0.4, 0.1}, {0.3, 0.2}}}},
        {"NaN", {{{0, 0}, {1, 0}, {nan, 1}}}},
        {"infinity", {{{0, 0}, {inf, 0}, {1, 1}}}},
        {"non-finite in a hole", {{{0, 0}, {10, 0}, {10, 10}}, {{1, 1}, {2, 1}, {2, -inf}}}},
    };
    for (const auto& [name, polygon] : inputs) {
        EXPECT_TRUE(mapbox::earcut<std::uint32_t>(polygon).empty()) << name;
    }
}

// Only the ratio of the sides and the distances between points matter, not how large or small either is.
TEST(Earcut, RectanglesTriangulateAtAnyScale) {
    // 1e-310, 3e-320 and 2e-320 are below the smallest normal double and carry fewer digits.
    const std::vector<std::pair<double, double>> sides = {{1, 1},         {1e300, 1e-300},   {1e-300, 1e300},
                                                          {1e-310, 1},    {1.7e308, 1e-308}, {3e-320, 2e-320},
                                                          {1e150, 1e-150}};
    for (const auto& [w, h] : sides) {
        const Polygon rectangle = {{{0, 0}, {w, 0}, {w, h}, {0, h}}};
        const auto indices = mapbox::earcut<std::uint32_t>(rectangle);
        ASSERT_EQ(indices.size(), 6u) << w << " x " << h;
        double area = 0; // in units of the rectangle's sides
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            const Point& a = rectangle[0][indices[t]];
            const Point& b = rectangle[0][indices[t + 1]];
            const Point& c = rectangle[0][indices[t + 2]];
            // Each difference is divided by its side before anything is multiplied. The factors
            // are then 0, 1 or -1, so the products neither overflow nor underflow and the sum can
            // be compared with 1.
            area += ((b[0] - a[0]) / w * ((c[1] - a[1]) / h) - (b[1] - a[1]) / h * ((c[0] - a[0]) / w)) / 2;
        }
        EXPECT_DOUBLE_EQ(area, 1.0) << w << " x " << h;
    }
}

// Holes of one point, two points and three collinear points. Two triangles that use only the
// outline's indices 0 to 3 show that no hole took part.
TEST(Earcut, DegenerateHolesAreLeftOut) {
    const Polygon polygon = {
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}}, {{2, 2}, {3, 3}}, {{1, 3}, {2, 3}, {3, 3}}};
    const auto indices = mapbox::earcut<std::uint32_t>(polygon);
    ASSERT_EQ(indices.size(), 6u);
    for (std::uint32_t i : indices) {
        EXPECT_LT(i, 4u);
    }
}

// Has neither operator[] nor tuple access, so earcut can read it only through the nth
// specialisations below.
struct FloatPoint {
    float x, y;
};

} // namespace

namespace mapbox::util {
// A specialisation must stand in a namespace that encloses the primary template, which is why the
// unnamed namespace is closed here and reopened afterwards. It must also come before the first
// earcut call on FloatPoint.
template <> struct nth<0, FloatPoint> {
    static float get(const FloatPoint& p) { return p.x; }
};
template <> struct nth<1, FloatPoint> {
    static float get(const FloatPoint& p) { return p.y; }
};
} // namespace mapbox::util

namespace {

// The coordinates are small integers, exact in int, float and double, so the index lists must
// match element for element. Six outline points and three hole points give 9 + 2 - 2 = 9
// triangles.
TEST(Earcut, ReadsEveryPointTypeAndIndexTypeAlike) {
    const std::vector<std::vector<std::array<double, 2>>> arrays = {
        {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}}, {{2, 2}, {2, 5}, {5, 2}}};
    const std::vector<std::vector<std::pair<int, int>>> pairs = {
        {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}}, {{2, 2}, {2, 5}, {5, 2}}};
    const std::vector<std::vector<FloatPoint>> own = {
        {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}}, {{2, 2}, {2, 5}, {5, 2}}};

    const auto expected = mapbox::earcut<std::uint32_t>(arrays);
    ASSERT_EQ(expected.size(), 3u * 9);
    EXPECT_EQ(mapbox::earcut<std::uint32_t>(pairs), expected);
    EXPECT_EQ(mapbox::earcut<std::uint32_t>(own), expected);
    const auto shortIndices = mapbox::earcut<std::uint16_t>(arrays);
    // Widened to 32 bits so that the two vectors have the same type and can be compared.
    EXPECT_EQ(std::vector<std::uint32_t>(shortIndices.begin(), shortIndices.end()), expected);
}

} // namespace
