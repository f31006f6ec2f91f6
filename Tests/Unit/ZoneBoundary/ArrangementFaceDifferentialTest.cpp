#include "ZoneBoundary/EnclosedPolygonFinder.hpp"
#include "ZoneBoundary/TemporaryZoneCreator.hpp"
#include "ZoneBoundary/WallGraphBuilder.hpp"

#include "ACAPinc.h"
#include "ArrangementFace.hpp"
#include "GeneratedFloors.hpp"
#include "HostTest.hpp"
#include "ProjectGenerator.hpp"
#include "TestSegments.hpp"
#include "WallProjects.hpp"

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

namespace {

using TavroTest::At;
using TavroTest::TestWall;

// A floor and the points to ask about.
struct Floor {
    std::vector<TestWall> walls;
    std::vector<API_Coord> points;
};

TestWall Wall(double x0, double y0, double x1, double y1, double thickness = 0.15) {
    TestWall wall;
    wall.x0 = x0;
    wall.y0 = y0;
    wall.x1 = x1;
    wall.y1 = y1;
    wall.thickness = thickness;
    return wall;
}

// A generated floor with what the generator does not make: walls crossing a room from wall to
// wall and beyond (X junctions, their ends left dangling), free-standing walls, and a boxed
// column; every end stays well beyond 5 mm from any other line. With points in the rooms, above
// and below the crossing walls, and beside the columns at their height.
Floor GeneratedFloor(unsigned seed) {
    TavroTest::ProjectShape shape;
    shape.rooms = 5;
    shape.stories = 1;
    shape.seed = seed;
    const TavroTest::GeneratedProject project = TavroTest::GenerateProject(shape);
    Floor floor;
    auto add = [&](double x0, double y0, double x1, double y1) { floor.walls.push_back(Wall(x0, y0, x1, y1)); };
    for (const auto& wall : project.walls)
        floor.walls.push_back(Wall(wall.begin.x, wall.begin.y, wall.end.x, wall.end.y, wall.thickness));
    for (std::size_t z = 0; z < project.zones.size(); ++z) {
        const auto& o = project.zones[z].outline; // below-left, below-right, above-right, above-left
        const double left = std::max(o[0].x, o[3].x), right = std::min(o[1].x, o[2].x);
        const double bottom = o[0].y, top = o[3].y, middle = (bottom + top) / 2;
        const double cx = (left + right) / 2;
        switch ((z + seed) % 4) {
        case 0: // a wall across the room and 0.4 m into the rooms beside it (or out of the building)
            add(std::min(o[0].x, o[3].x) - 0.4, middle, std::max(o[1].x, o[2].x) + 0.4, middle);
            floor.points.push_back(At(cx, (bottom + middle) / 2));
            floor.points.push_back(At(cx, (middle + top) / 2));
            break;
        case 1: // free-standing walls, one oblique
            add(left + 0.5, bottom + 0.5, cx, bottom + 0.5);
            add(cx, top - 0.6, right - 0.4, top - 1.1);
            floor.points.push_back(At(cx + 0.13, middle + 0.07));
            break;
        case 2: // a boxed column that the ray from the point meets first
            add(cx, middle, cx + 0.4, middle);
            add(cx + 0.4, middle, cx + 0.4, middle + 0.4);
            add(cx + 0.4, middle + 0.4, cx, middle + 0.4);
            add(cx, middle + 0.4, cx, middle);
            floor.points.push_back(At(left + 0.3, middle + 0.2));
            floor.points.push_back(At(cx + 0.2, middle + 0.1)); // inside the column
            break;
        default:
            floor.points.push_back(At(cx + 0.11, middle - 0.09));
        }
    }
    return floor;
}

// Rooms drawn as users draw them: a 4 x 3 grid of cells whose side walls lean (each corner moved
// sideways by up to 0.7 m), interior walls drawn once or twice (once with each room), some left
// out so that rooms merge, some rooms cut along a diagonal (acute corners), and every fifth wall
// with an overlapping copy of a part of it. Thicknesses vary. Points anywhere in the cells, some
// in wall bodies, and a few outside the building.
Floor RandomFloor(unsigned seed) {
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    const double thicknesses[] = {0.1, 0.15, 0.2, 0.3};
    auto thickness = [&] { return thicknesses[random() % 4]; };
    constexpr int kColumns = 4, kRows = 3;
    API_Coord corner[kColumns + 1][kRows + 1];
    for (int i = 0; i <= kColumns; ++i)
        for (int j = 0; j <= kRows; ++j)
            corner[i][j] = At(4.0 * i + uniform(-0.7, 0.7), 4.0 * j);
    Floor floor;
    auto draw = [&](const API_Coord& a, const API_Coord& b) {
        floor.walls.push_back(Wall(a.x, a.y, b.x, b.y, thickness()));
        if (floor.walls.size() % 5 == 0) {
            const double t0 = chance(0.5) ? uniform(0.1, 0.4) : 0.0, t1 = uniform(0.6, 0.9);
            floor.walls.push_back(Wall(a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y), a.x + t1 * (b.x - a.x),
                                       a.y + t1 * (b.y - a.y), thickness()));
        }
    };
    // A wall between two corners: on the outline once, inside once, twice (reversed) or not at all.
    auto side = [&](const API_Coord& a, const API_Coord& b, bool outline) {
        if (outline) {
            draw(a, b);
            return;
        }
        const double pick = uniform(0, 1);
        if (pick < 0.1)
            return;
        draw(a, b);
        if (pick < 0.55)
            draw(b, a);
    };
    for (int j = 0; j <= kRows; ++j)
        for (int i = 0; i < kColumns; ++i)
            side(corner[i][j], corner[i + 1][j], j == 0 || j == kRows);
    for (int i = 0; i <= kColumns; ++i)
        for (int j = 0; j < kRows; ++j)
            side(corner[i][j], corner[i][j + 1], i == 0 || i == kColumns);
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j) {
            if (chance(0.15))
                draw(corner[i][j], corner[i + 1][j + 1]);
            for (int k = 0; k < 5; ++k) {
                const double u = uniform(0.02, 0.98), v = uniform(0.02, 0.98);
                const API_Coord &a = corner[i][j], &b = corner[i + 1][j], &c = corner[i + 1][j + 1],
                                &d = corner[i][j + 1];
                floor.points.push_back(At((1 - v) * ((1 - u) * a.x + u * b.x) + v * ((1 - u) * d.x + u * c.x),
                                          (1 - v) * a.y + v * d.y));
            }
        }
    floor.points.push_back(At(-2.0, 5.0));
    floor.points.push_back(At(8.0, 13.0));
    return floor;
}

using Ring = std::vector<API_Coord>;

// The ring without repeated corners and corners on a straight run (both roads keep different ones).
Ring Corners(Ring ring) {
    for (bool changed = true; changed && ring.size() >= 3;) {
        changed = false;
        for (std::size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
            const API_Coord& a = ring[(i + ring.size() - 1) % ring.size()];
            const API_Coord& b = ring[i];
            const API_Coord& c = ring[(i + 1) % ring.size()];
            const double length = std::hypot(c.x - a.x, c.y - a.y);
            const double off = std::fabs((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x));
            if (std::hypot(b.x - a.x, b.y - a.y) < 1e-7 ||
                (off <= 1e-7 * length && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) > 0.0)) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    return ring;
}

std::string Describe(const Ring& ring) {
    std::ostringstream text;
    for (const auto& p : ring)
        text << "(" << p.x << ", " << p.y << ") ";
    return text.str();
}

// The host's own Reference Line detection at the point: an automatic zone made there and its
// outer contour read back; the step is rolled back. False when the host refuses the zone.
bool HostRoom(const API_Coord& at, Ring& outline) {
    outline.clear();
    bool made = false;
    ACAPI_CallUndoableCommand("Probe", [&]() -> GSErrCode {
        API_Guid zone = APINULLGuid;
        if (TemporaryZoneCreator::TryCreateZone(at, true, zone) != NoError)
            return APIERR_GENERAL;
        API_ElementMemo memo = {};
        if (ACAPI_Element_GetMemo(zone, &memo, APIMemoMask_Polygon) == NoError && memo.coords != nullptr &&
            memo.pends != nullptr && BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) >= 8) {
            for (Int32 k = 1; k < (*memo.pends)[1]; ++k) // the last coordinate closes the contour
                outline.push_back((*memo.coords)[k]);
            made = true;
        }
        ACAPI_DisposeElemMemoHdls(&memo);
        return APIERR_GENERAL; // leaves the model as it was
    });
    return made;
}

struct Tally {
    int tried = 0, both = 0, agreed = 0, hostOnly = 0, oursOnly = 0, neither = 0;
};

void Compare(const Floor& floor, const std::string& name, Tally& tally) {
    TavroTest::OpenWalls(floor.walls);
    WallGraph graph;
    ASSERT_TRUE(WallGraphBuilder::BuildGraph(0, graph)) << name;
    WallGraphBuilder::PruneDeadEnds(graph);
    for (const API_Coord& point : floor.points) {
        ++tally.tried;
        Ring host;
        const bool hostFound = HostRoom(point, host);
        const bool oursFound = EnclosedPolygonFinder::FindEnclosingPolygon(graph, point).success;
        const std::string where = name + " at " + std::to_string(point.x) + ", " + std::to_string(point.y);
        if (hostFound && oursFound) {
            ++tally.both;
            FaceCandidate face;
            GS::UniString error;
            ASSERT_TRUE(EnclosedPolygonFinder::FindFaceAroundPoint(graph, point, face, error)) << where;
            Ring ours;
            for (const auto& v : face.vertices)
                ours.push_back(At(v.x, v.y));
            const bool same = TavroTest::SameRing(Corners(ours), Corners(host));
            tally.agreed += same ? 1 : 0;
            EXPECT_TRUE(same) << where << "\n ours " << Describe(Corners(ours)) << "\n host "
                              << Describe(Corners(host));
        } else if (hostFound) {
            ++tally.hostOnly;
        } else if (oursFound) {
            ++tally.oursOnly;
            ADD_FAILURE() << where << ": the wall-graph road finds a room where the host finds none";
        } else {
            ++tally.neither;
        }
    }
}

// The face the wall-graph road finds around each point, before its inner offset, is the face of
// CGAL's arrangement of the same reference lines there.
void ExpectTheArrangementsFaces(const std::vector<WallGraphSegment>& segments,
                                const std::vector<API_Coord>& points, const std::string& label) {
    WallGraph graph;
    graph.segments = segments;
    WallGraphBuilder::BuildGraphFromSegments(graph.segments, graph, 0.005);
    WallGraphBuilder::PruneDeadEnds(graph);
    std::vector<TavroTest::ReferenceLine> lines;
    for (const auto& s : segments)
        lines.push_back({At(s.x0, s.y0), At(s.x1, s.y1)});
    for (const API_Coord& point : points) {
        const TavroTest::ArrangementFaceResult expected = TavroTest::ArrangementFace(lines, point);
        ASSERT_TRUE(expected.found) << label << " at " << point.x << ", " << point.y;
        FaceCandidate face;
        GS::UniString error;
        ASSERT_TRUE(EnclosedPolygonFinder::FindFaceAroundPoint(graph, point, face, error))
            << label << " at " << point.x << ", " << point.y << ": " << error.ToCStr().Get();
        std::vector<API_Coord> ours;
        for (const auto& v : face.vertices)
            ours.push_back(At(v.x, v.y));
        EXPECT_TRUE(TavroTest::SameRing(ours, expected.outer))
            << label << " at " << point.x << ", " << point.y << "\n ours " << Describe(ours) << "\n CGAL "
            << Describe(expected.outer);
    }
}

using ArrangementFaceDifferentialTest = TavroTest::HostTest;

// Where both the host's Reference Line detection and the wall-graph road find a room around a
// point, its face on the reference lines is the same; the wall-graph road never finds a room
// where the host finds none.
TEST_F(ArrangementFaceDifferentialTest, TheWallGraphsFaceIsTheHostsReferenceLineRoom) {
    Tally tally;
    for (unsigned seed = 1; seed <= 4; ++seed)
        Compare(GeneratedFloor(seed), "generated floor " + std::to_string(seed), tally);
    for (unsigned seed = 1; seed <= 10; ++seed)
        Compare(RandomFloor(seed), "random floor " + std::to_string(seed), tally);
    std::printf("points %d: both found %d (agreed %d), host only %d, wall graph only %d, neither %d\n",
                tally.tried, tally.both, tally.agreed, tally.hostOnly, tally.oursOnly, tally.neither);
    EXPECT_GT(tally.both, 500);
    EXPECT_LT(tally.hostOnly, tally.both / 20);
}

// Walls drawn twice on oblique lines: the walk must not turn back along the copy of the wall it
// came by (from the two arctangents that turn may come out a hair above zero).
TEST_F(ArrangementFaceDifferentialTest, AShearedFloorWithDuplicatedWallsGivesTheArrangementsFaces) {
    const TavroTest::GeneratedFloor floor = TavroTest::ObliqueFloor(1000);
    std::vector<WallGraphSegment> segments;
    for (const auto& wall : floor.walls)
        segments.push_back(
            TavroTest::Segment(wall.begin.x, wall.begin.y, wall.end.x, wall.end.y, wall.thickness));
    ExpectTheArrangementsFaces(segments, floor.points, "sheared");
}

} // namespace
