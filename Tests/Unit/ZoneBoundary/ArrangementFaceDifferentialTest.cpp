#include "ZoneBoundary/EnclosedPolygonFinder.hpp"
#include "ZoneBoundary/WallGraphBuilder.hpp"

#include "ArrangementFace.hpp"
#include "GeneratedFloors.hpp"
#include "HostTest.hpp"
#include "ProjectGenerator.hpp"
#include "TestSegments.hpp"

#include <cmath>
#include <sstream>
#include <string>

namespace {

using TavroTest::At;

// A generated floor with what the generator does not make: walls crossing a room from wall to
// wall and beyond (X junctions, their ends left dangling), free-standing walls, and a boxed
// column; every end stays well beyond 5 mm from any other line. With points in the rooms, above
// and below the crossing walls, and beside the columns at their height.
struct Floor {
    std::vector<WallGraphSegment> segments;
    std::vector<API_Coord> points;
};

Floor MakeFloor(unsigned seed) {
    TavroTest::ProjectShape shape;
    shape.rooms = 5;
    shape.stories = 1;
    shape.seed = seed;
    const TavroTest::GeneratedProject project = TavroTest::GenerateProject(shape);
    Floor floor;
    auto add = [&](double x0, double y0, double x1, double y1) {
        WallGraphSegment s;
        s.x0 = x0;
        s.y0 = y0;
        s.x1 = x1;
        s.y1 = y1;
        s.thickness = 0.15;
        floor.segments.push_back(s);
    };
    for (const auto& wall : project.walls) {
        add(wall.begin.x, wall.begin.y, wall.end.x, wall.end.y);
        floor.segments.back().thickness = wall.thickness;
    }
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

std::string Describe(const std::vector<API_Coord>& ring) {
    std::ostringstream text;
    for (const auto& p : ring)
        text << "(" << p.x << ", " << p.y << ") ";
    return text.str();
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

TEST_F(ArrangementFaceDifferentialTest, TheWallGraphsFaceIsTheArrangementsFace) {
    std::size_t compared = 0;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const Floor floor = MakeFloor(seed);
        ExpectTheArrangementsFaces(floor.segments, floor.points, "seed " + std::to_string(seed));
        compared += floor.points.size();
    }
    EXPECT_GT(compared, 100u);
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
