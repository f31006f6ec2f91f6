#include "ArrangementFace.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using TavroTest::ArrangementFace;
using TavroTest::ReferenceLine;

// The modulo joins the last corner back to the first, so four corners give four lines.
std::vector<ReferenceLine> Loop(std::vector<API_Coord> corners) {
    std::vector<ReferenceLine> lines;
    for (std::size_t i = 0; i < corners.size(); ++i)
        lines.push_back({corners[i], corners[(i + 1) % corners.size()]});
    return lines;
}

std::vector<ReferenceLine> operator+(std::vector<ReferenceLine> a, const std::vector<ReferenceLine>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Shoelace formula: counter-clockwise rings give a positive area, clockwise ones a negative area.
// An empty ring gives 0, which is what the rows without a face expect.
double Area(const std::vector<API_Coord>& ring) {
    double sum = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i)
        sum += ring[i].x * ring[(i + 1) % ring.size()].y - ring[(i + 1) % ring.size()].x * ring[i].y;
    return sum / 2.0;
}

TEST(ArrangementFace, TheFaceAroundAPointWithItsHolesDeadEndsPruned) {
    const auto room = Loop({{0, 0}, {6, 0}, {6, 4}, {0, 4}});
    const auto shaft = Loop({{2, 1}, {3, 1}, {3, 2}, {2, 2}});
    struct Case {
        const char* name;
        std::vector<ReferenceLine> lines;
        API_Coord at {};
        bool found;
        std::size_t outerCorners;
        double area; // of the outer boundary, signed
        std::size_t holes;
    };
    const Case cases[] = {
        {"room", room, {1, 1}, true, 4, 24, 0},
        {"room with a shaft", room + shaft, {1, 1}, true, 4, 24, 1},
        {"inside the shaft", room + shaft, {2.5, 1.5}, true, 4, 1, 0},
        {"a dead end, pruned (its cut corner stays)",
         room + std::vector<ReferenceLine>{{{2, 0}, {2, 1.5}}},
         {1, 1},
         true,
         5,
         24,
         0},
        {"a free-standing wall, pruned",
         room + std::vector<ReferenceLine>{{{2, 2}, {4, 2}}},
         {1, 1},
         true,
         4,
         24,
         0},
        {"a bridge to the shaft, walked twice",
         room + shaft + std::vector<ReferenceLine>{{{0, 1.5}, {2, 1.5}}},
         {1, 3},
         true,
         12,
         24 - 1,
         0},
        {"crossing lines cut each other",
         Loop({{0, 0}, {4, 0}, {4, 4}, {0, 4}}) +
             std::vector<ReferenceLine>{{{2, -1}, {2, 5}}, {{-1, 2}, {5, 2}}},
         {1, 1},
         true,
         4,
         4,
         0},
        {"outside", room, {7, 1}, false, 0, 0, 0},
        {"on a line", room, {3, 0}, false, 0, 0, 0},
        {"a line of no length", std::vector<ReferenceLine>{{{1, 1}, {1, 1}}}, {1, 1}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto face = ArrangementFace(c.lines, c.at);
        ASSERT_EQ(face.found, c.found) << c.name;
        EXPECT_EQ(face.outer.size(), c.outerCorners) << c.name;
        EXPECT_DOUBLE_EQ(Area(face.outer), c.area) << c.name;
        ASSERT_EQ(face.holes.size(), c.holes) << c.name;
        for (const auto& hole : face.holes)
            EXPECT_LT(Area(hole), 0.0) << c.name << ": holes run clockwise";
    }
}

} // namespace
