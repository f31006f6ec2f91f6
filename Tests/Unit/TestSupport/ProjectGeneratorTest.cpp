/*
 * Checks the projects that GenerateProject makes from a room count, a story count and a seed:
 * element counts, wall geometry, zone outlines, repeatability, the JSON text of ProjectFileText
 * and the opening in the host model. The geometric tests use Locate, which turns a point into
 * distances along and across a wall, and InsideFootprint and EndsOn build on it. Walls, zones and
 * slabs are linked by position in their vectors, so several checks depend on the order in which
 * the generator stores them.
 */
#include "ProjectGenerator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "HostTest.hpp"
#include "ModelDriver.hpp"

#include <cmath>
#include <map>
#include <set>

namespace {

using namespace TavroTest;
using ::testing::Each;
using ::testing::Ge;

// Wider than the six decimals that coordinates are rounded to, so that rounding does not upset the
// comparisons with wall faces.
constexpr double kTolerance = 1e-5;

ProjectShape Shape(int rooms, int stories, unsigned seed = 1) {
    ProjectShape shape;
    shape.rooms = rooms;
    shape.stories = stories;
    shape.seed = seed;
    return shape;
}

// A point in a wall's own frame, measured from its begin in the same unit as the coordinates.
struct Along {
    double t;      // 0 at the wall's begin, its length at its end
    double across; // positive to the left of begin -> end
};
// Dot and cross product with the wall's direction, each divided by its length. For a wall from (0,
// 0) to (4, 0) and the point (1, 2), t is 4 / 4 = 1 and across is 8 / 4 = 2. The wall must have a
// length, as a zero length would divide by zero.
Along Locate(const GeneratedWall& wall, const API_Coord& p) {
    const double dx = wall.end.x - wall.begin.x, dy = wall.end.y - wall.begin.y;
    const double length = std::hypot(dx, dy);
    const double px = p.x - wall.begin.x, py = p.y - wall.begin.y;
    return {(px * dx + py * dy) / length, (dx * py - dy * px) / length};
}
double Length(const GeneratedWall& wall) {
    return std::hypot(wall.end.x - wall.begin.x, wall.end.y - wall.begin.y);
}
// The tolerance shrinks the footprint on all sides, so a point on a wall's face or end does not
// count as inside. Zone corners lie on such faces.
bool InsideFootprint(const GeneratedWall& wall, const API_Coord& p) {
    Along a = Locate(wall, p);
    return a.t > kTolerance && a.t < Length(wall) - kTolerance &&
           std::abs(a.across) < wall.thickness / 2 - kTolerance;
}
// An exact comparison: a wall counts as straight only if its two ends share the very same x or y.
bool IsOblique(const GeneratedWall& wall) {
    return wall.begin.x != wall.end.x && wall.begin.y != wall.end.y;
}
// An end of `wall` on the reference line of `other`, away from the other's ends.
bool EndsOn(const GeneratedWall& wall, const GeneratedWall& other) {
    for (const API_Coord& end : {wall.begin, wall.end}) {
        Along a = Locate(other, end);
        // The 0.01 margin at both ends leaves out ordinary corners, where two walls meet end to
        // end, and keeps the T-junctions.
        if (std::abs(a.across) < kTolerance && a.t > 0.01 && a.t < Length(other) - 0.01)
            return true;
    }
    return false;
}

// The map points into project.walls, so the project must outlive it and its wall vector must not
// change meanwhile.
std::map<int, std::vector<const GeneratedWall*>> WallsByStory(const GeneratedProject& project) {
    std::map<int, std::vector<const GeneratedWall*>> walls;
    for (const GeneratedWall& wall : project.walls)
        walls[wall.story].push_back(&wall);
    return walls;
}

TEST(ProjectGenerator, CountsPerStory) {
    const std::pair<int, int> shapes[] = {{1, 1}, {2, 3}, {5, 2}, {10, 1}};
    for (const auto& [k, stories] : shapes) {
        GeneratedProject project = GenerateProject(Shape(k, stories));
        const std::string where =
            std::to_string(k) + " x " + std::to_string(k) + ", " + std::to_string(stories);
        ASSERT_EQ(project.stories.size(), static_cast<std::size_t>(stories)) << where;
        // A grid of k x k rooms has k + 1 grid lines of k walls in each of two directions. For k =
        // 2 that is 2 * 2 * 3 = 12 walls on a story, of which 4 * 2 = 8 are exterior.
        EXPECT_EQ(project.walls.size(), static_cast<std::size_t>(2 * k * (k + 1) * stories)) << where;
        EXPECT_EQ(project.zones.size(), static_cast<std::size_t>(k * k * stories)) << where;
        EXPECT_EQ(project.slabs.size(), static_cast<std::size_t>(stories)) << where;
        for (const auto& [story, walls] : WallsByStory(project)) {
            EXPECT_EQ(walls.size(), static_cast<std::size_t>(2 * k * (k + 1)))
                << where << ", story " << story;
            EXPECT_EQ(
                std::count_if(walls.begin(), walls.end(), [](const GeneratedWall* w) { return w->exterior; }),
                4 * k)
                << where << ", story " << story;
        }
        for (int s = 0; s < stories; ++s) {
            EXPECT_DOUBLE_EQ(project.stories[s].level, 3.0 * s) << where;
            // The lowest slab is closed; each slab above it has one opening, for the stair.
            EXPECT_EQ(project.slabs[s].holes.size(), s == 0 ? 0u : 1u) << where;
        }
        // One set takes the ids of all three kinds, so an id shared between a wall and a zone
        // would also make the total too small.
        std::set<std::string> ids, names;
        for (const auto& wall : project.walls)
            ids.insert(wall.id);
        for (const auto& zone : project.zones) {
            ids.insert(zone.id);
            names.insert(zone.name);
        }
        for (const auto& slab : project.slabs)
            ids.insert(slab.id);
        EXPECT_EQ(ids.size(), project.walls.size() + project.zones.size() + project.slabs.size()) << where;
        EXPECT_EQ(names.size(), project.zones.size()) << where;
    }
}

// Every seed gives oblique walls and T-junctions; a single room has neither.
TEST(ProjectGenerator, ObliqueWallsAndTJunctions) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        GeneratedProject project = GenerateProject(Shape(4, 1, seed));
        int oblique = 0, junctions = 0;
        for (const auto& wall : project.walls) {
            oblique += IsOblique(wall) ? 1 : 0;
            // Compares each wall with all the others of the project, which has a single story
            // here, so walls of different stories cannot appear to meet.
            for (const auto& other : project.walls)
                junctions += &wall != &other && EndsOn(wall, other) ? 1 : 0;
            if (wall.exterior)
                EXPECT_DOUBLE_EQ(wall.thickness, 0.3) << wall.id;
            else
                EXPECT_THAT(wall.thickness, testing::AnyOf(0.1, 0.15, 0.2, 0.25)) << wall.id;
        }
        EXPECT_GE(oblique, 1) << "seed " << seed;
        EXPECT_GE(junctions, 1) << "seed " << seed;
    }
    // With k = 1 there are four walls and no interior one, so nothing can lean or end on another
    // wall.
    GeneratedProject single = GenerateProject(Shape(1, 1));
    for (const auto& wall : single.walls) {
        EXPECT_FALSE(IsOblique(wall)) << wall.id;
        EXPECT_TRUE(wall.exterior) << wall.id;
    }
}

// Each zone lies inside the inner faces of its four walls, and no wall of its story reaches into it.
TEST(ProjectGenerator, ZoneOutlinesLieInsideTheirWalls) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        GeneratedProject project = GenerateProject(Shape(5, 2, seed));
        for (const GeneratedZone& zone : project.zones) {
            const std::string where = zone.id + " (seed " + std::to_string(seed) + ")";
            ASSERT_EQ(zone.outline.size(), 4u) << where;
            EXPECT_TRUE(zone.holes.empty()) << where;
            // Counter-clockwise and convex.
            for (std::size_t n = 0; n < 4; ++n) {
                // The cross product of two successive edges is positive for a left turn. Asking
                // for more than 0.1 at each of the four corners also rules out outlines that are
                // almost flat.
                const API_Coord &a = zone.outline[n], &b = zone.outline[(n + 1) % 4],
                                &c = zone.outline[(n + 2) % 4];
                EXPECT_GT((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), 0.1) << where;
            }
            // Below and right have the zone on their left, above and left on their right.
            const double sides[4] = {1, 1, -1, -1};
            // The order in zone.bounds is below, right, above, left, matching the signs in sides.
            // With a wall above that is 0.2 thick, a corner on its inner face has across = -0.1;
            // times -1 this gives 0.1, which just meets half the thickness.
            for (int side = 0; side < 4; ++side) {
                const GeneratedWall& wall = project.walls.at(zone.bounds[side]);
                EXPECT_EQ(wall.story, zone.story) << where;
                for (const API_Coord& corner : zone.outline)
                    EXPECT_GE(sides[side] * Locate(wall, corner).across, wall.thickness / 2 - kTolerance)
                        << where << ", wall " << wall.id;
            }
            // The four corners and the four side midpoints. The midpoints can catch a wall that
            // reaches into a side between two corners.
            std::vector<API_Coord> probes = zone.outline;
            for (std::size_t n = 0; n < 4; ++n)
                probes.push_back({(zone.outline[n].x + zone.outline[(n + 1) % 4].x) / 2,
                                  (zone.outline[n].y + zone.outline[(n + 1) % 4].y) / 2});
            for (const auto& wall : project.walls) {
                // Walls of other stories share the same plan coordinates and would give false
                // hits.
                if (wall.story != zone.story)
                    continue;
                for (const API_Coord& probe : probes)
                    EXPECT_FALSE(InsideFootprint(wall, probe)) << where << ", wall " << wall.id;
            }
        }
        // The stair opening lies inside the first room of its story.
        for (const GeneratedSlab& slab : project.slabs)
            for (const auto& hole : slab.holes)
                for (const API_Coord& corner : hole) {
                    // Zones are stored story by story, 25 for each 5 x 5 grid, so the first room
                    // of story 1 is zones[25]. The outline starts at the lower left corner and
                    // runs counter-clockwise: 0 and 3 are the left corners, 1 and 2 the right
                    // ones. The side walls may lean, so the tighter of the two x values is the
                    // limit.
                    const GeneratedZone& room = project.zones.at(slab.story * 25);
                    EXPECT_GT(corner.x, std::max(room.outline[0].x, room.outline[3].x)) << slab.id;
                    EXPECT_LT(corner.x, std::min(room.outline[1].x, room.outline[2].x)) << slab.id;
                    EXPECT_GT(corner.y, room.outline[0].y) << slab.id;
                    EXPECT_LT(corner.y, room.outline[3].y) << slab.id;
                }
    }
}

TEST(ProjectGenerator, TheProjectFileHoldsEveryElement) {
    GeneratedProject project = GenerateProject(Shape(3, 2));
    const std::string text = ProjectFileText(project);
    rapidjson::Document file;
    file.Parse(text.c_str(), text.size());
    ASSERT_FALSE(file.HasParseError());
    ASSERT_TRUE(file.IsObject());
    EXPECT_TRUE(file["project"]["file"].IsNull());
    EXPECT_FALSE(file["project"]["teamwork"].GetBool());
    ASSERT_EQ(file["stories"]["list"].Size(), 2u);
    EXPECT_EQ(file["stories"]["list"][1]["level"].GetDouble(), 3.0);
    EXPECT_STREQ(file["stories"]["list"][0]["name"].GetString(), "Ground floor");
    EXPECT_EQ(file["stories"]["active"].GetInt(), 0);
    EXPECT_FALSE(file["stories"]["skipNullFloor"].GetBool());

    const rapidjson::Value& elements = file["elements"];
    // Fatal on a mismatch, because the lookups further down index this array by the sizes of the
    // project's vectors.
    ASSERT_EQ(elements.Size(), project.walls.size() + project.zones.size() + project.slabs.size());
    std::map<std::string, int> types, positions;
    for (const auto& element : elements.GetArray()) {
        types[element["type"].GetString()]++;
        if (element["type"] == "wall") {
            EXPECT_GT(element["thickness"].GetDouble(), 0.0);
            EXPECT_EQ(element["height"].GetDouble(), 3.0);
            positions[element["properties"]["Position"].GetString()]++;
        }
    }
    // For 3 x 3 rooms on two stories: 2 * 3 * 4 * 2 = 48 walls, 3 * 3 * 2 = 18 zones and 2 slabs.
    // The exterior walls number 4 * 3 * 2 = 24, which leaves 24 interior ones.
    EXPECT_EQ(types, (std::map<std::string, int>{{"slab", 2}, {"wall", 48}, {"zone", 18}}));
    EXPECT_EQ(positions, (std::map<std::string, int>{{"Exterior", 24}, {"Interior", 24}}));

    // The file lists walls, then zones, then slabs, each in the project's order. So element 47 is
    // the last wall, on the upper story, and element 48 the first zone. The coordinates are
    // compared exactly, so the text must carry enough digits to give back the same doubles.
    const GeneratedWall& wall = project.walls.back();
    const rapidjson::Value& lastWall = elements[static_cast<rapidjson::SizeType>(project.walls.size() - 1)];
    EXPECT_EQ(lastWall["id"], wall.id.c_str());
    EXPECT_EQ(lastWall["story"].GetInt(), 1);
    EXPECT_EQ(lastWall["begin"][0].GetDouble(), wall.begin.x);
    EXPECT_EQ(lastWall["end"][1].GetDouble(), wall.end.y);
    const rapidjson::Value& zone = elements[static_cast<rapidjson::SizeType>(project.walls.size())];
    EXPECT_EQ(zone["name"], project.zones[0].name.c_str());
    ASSERT_EQ(zone["outline"].Size(), 4u);
    EXPECT_EQ(zone["outline"][2][0].GetDouble(), project.zones[0].outline[2].x);
    EXPECT_TRUE(zone["holes"].IsArray());
    // The last element is the upper story's slab, which has the stair opening.
    const rapidjson::Value& slab = elements[elements.Size() - 1];
    EXPECT_EQ(slab["thickness"].GetDouble(), 0.25);
    EXPECT_EQ(slab["holes"].Size(), 1u);
}

TEST(ProjectGenerator, TheSameSeedGivesTheSameProject) {
    // Comparing the file texts covers all that is written to the file in one step, including the
    // order of the elements.
    const std::string first = ProjectFileText(GenerateProject(Shape(6, 2, 7)));
    EXPECT_EQ(ProjectFileText(GenerateProject(Shape(6, 2, 7))), first);
    // A neighbouring seed must change the text; otherwise the equality above would also hold for a
    // generator that ignores its seed.
    EXPECT_NE(ProjectFileText(GenerateProject(Shape(6, 2, 8))), first);
    // Lengths keep six decimals at most.
    for (const auto& wall : GenerateProject(Shape(6, 1, 7)).walls)
        for (double v : {wall.begin.x, wall.begin.y, wall.end.x, wall.end.y})
            EXPECT_EQ(std::round(v * 1e6) / 1e6, v) << wall.id;
}

using GeneratedProjectInTheModel = TavroTest::HostTest;

TEST_F(GeneratedProjectInTheModel, OpensWithEveryElement) {
    GeneratedProject project = GenerateProject(Shape(4, 3));
    std::string error;
    ASSERT_TRUE(OpenGeneratedProject(project, &error)) << error;
    // For 4 x 4 rooms on three stories this is 120 walls, 48 zones and 3 slabs, 171 elements in
    // all.
    EXPECT_EQ(HostDriver::ElementCount(), project.walls.size() + project.zones.size() + project.slabs.size());
    for (const std::string id : {"W1", "Z1", "S3"})
        EXPECT_NE(HostDriver::ElementId(id), APINULLGuid) << id;
    // Opening the project must not break any rule that the host driver records.
    EXPECT_TRUE(HostDriver::Violations().empty());
}

} // namespace
