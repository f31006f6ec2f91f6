#include "ZoneBoundary/EnclosedPolygonFinder.hpp"
#include "ZoneBoundary/WallGraphBuilder.hpp"

#include "ArrangementFace.hpp"
#include "HostTest.hpp"
#include "ProjectGenerator.hpp"
#include "TestSegments.hpp"

#include <cmath>
#include <sstream>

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

// The two rings are the same cycle of corners, within 1 micrometre, whatever corner each starts at.
bool SameRing(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b) {
    if (a.size() != b.size() || a.empty())
        return false;
    auto near = [](const API_Coord& p, const API_Coord& q) {
        return std::hypot(p.x - q.x, p.y - q.y) < 1e-6;
    };
    for (std::size_t shift = 0; shift < b.size(); ++shift) {
        bool same = true;
        for (std::size_t i = 0; i < a.size() && same; ++i)
            same = near(a[i], b[(i + shift) % b.size()]);
        if (same)
            return true;
    }
    return false;
}

using ArrangementFaceDifferentialTest = TavroTest::HostTest;

// The face the wall-graph road finds around a point, before its inner offset, is the face of
// CGAL's arrangement of the same reference lines there.
TEST_F(ArrangementFaceDifferentialTest, TheWallGraphsFaceIsTheArrangementsFace) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const Floor floor = MakeFloor(seed);
        WallGraph graph;
        graph.segments = floor.segments;
        WallGraphBuilder::BuildGraphFromSegments(graph.segments, graph, 0.005);
        WallGraphBuilder::PruneDeadEnds(graph);
        std::vector<TavroTest::ReferenceLine> lines;
        for (const auto& s : floor.segments)
            lines.push_back({At(s.x0, s.y0), At(s.x1, s.y1)});
        for (const API_Coord& point : floor.points) {
            const TavroTest::ArrangementFaceResult expected = TavroTest::ArrangementFace(lines, point);
            ASSERT_TRUE(expected.found) << seed << " at " << point.x << ", " << point.y;
            FaceCandidate face;
            GS::UniString error;
            ASSERT_TRUE(EnclosedPolygonFinder::FindFaceAroundPoint(graph, point, face, error))
                << seed << " at " << point.x << ", " << point.y << ": " << error.ToCStr().Get();
            std::vector<API_Coord> ours;
            for (const auto& v : face.vertices)
                ours.push_back(At(v.x, v.y));
            EXPECT_TRUE(SameRing(ours, expected.outer))
                << seed << " at " << point.x << ", " << point.y << "\n ours " << Describe(ours) << "\n CGAL "
                << Describe(expected.outer);
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}

} // namespace
