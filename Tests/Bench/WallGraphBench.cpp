// Finding the room around a point from the reference lines of one generated floor: the add-on's
// wall-graph road (graph, pruning, face search) beside CGAL's arrangement with a point location,
// on two plans (the generated grid, and the grid sheared with diagonal and duplicated walls) of
// about 1,000, 10,000 and 20,000 walls. Before timing, both must find the same room at every
// point of the floor; a difference fails the program. The sizes and plans run interleaved, in
// rounds (--rounds=N, default 7); the table gives the median round, the growth from each size to
// the next and CGAL's time over the wall graph's. --only=PLAN/WALLS runs that case's wall graph
// alone, once a round and unchecked (for callgrind's instruction counts).

#include "ArrangementFace.hpp"
#include "GeneratedFloors.hpp"
#include "HostDriver.hpp"
#include "Interleaved.hpp"
#include "ZoneBoundary/EnclosedPolygonFinder.hpp"
#include "ZoneBoundary/WallGraphBuilder.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Floor {
    std::string plan;
    int size = 0; // the wall count asked for
    std::vector<WallGraphSegment> segments;
    std::vector<TavroTest::ReferenceLine> lines;
    std::vector<API_Coord> points; // the first is the timed one
};

Floor MakeFloor(const std::string& plan, int size) {
    const TavroTest::GeneratedFloor generated =
        plan == "grid" ? TavroTest::GridFloor(size) : TavroTest::ObliqueFloor(size);
    Floor floor;
    floor.plan = plan;
    floor.size = size;
    floor.points = generated.points;
    for (const TavroTest::GeneratedWall& wall : generated.walls) {
        WallGraphSegment segment;
        segment.x0 = wall.begin.x;
        segment.y0 = wall.begin.y;
        segment.x1 = wall.end.x;
        segment.y1 = wall.end.y;
        segment.thickness = wall.thickness;
        floor.segments.push_back(segment);
        floor.lines.push_back({wall.begin, wall.end});
    }
    return floor;
}

// The wall-graph road as the detector runs it, on a copy of the segments as the detector collects them.
bool WallGraphFace(const Floor& floor, const API_Coord& point, FaceCandidate& face) {
    WallGraph graph;
    graph.segments = floor.segments;
    WallGraphBuilder::BuildGraphFromSegments(graph.segments, graph, 0.005);
    WallGraphBuilder::PruneDeadEnds(graph);
    GS::UniString error;
    return EnclosedPolygonFinder::FindFaceAroundPoint(graph, point, face, error);
}

// The room at every point of the floor: the same ring of corners (within 1 micrometre) from both.
bool SameRooms(const Floor& floor) {
    bool same = true;
    for (const API_Coord& point : floor.points) {
        const TavroTest::ArrangementFaceResult expected = TavroTest::ArrangementFace(floor.lines, point);
        FaceCandidate face;
        const bool found = WallGraphFace(floor, point, face);
        std::vector<API_Coord> ours;
        for (const Point2D& v : face.vertices)
            ours.push_back({v.x, v.y});
        if (!expected.found || !found || !TavroTest::SameRing(ours, expected.outer)) {
            std::fprintf(stderr, "%s/%d at (%.6f, %.6f): the wall graph %s %zu corners, CGAL %s %zu\n",
                         floor.plan.c_str(), floor.size, point.x, point.y, found ? "finds" : "finds no room,",
                         ours.size(), expected.found ? "finds" : "finds no room,", expected.outer.size());
            same = false;
        }
        HostDriver::ResetHost();
    }
    return same;
}

struct Times {
    std::vector<double> wallGraph, cgal;
};

void PrintTable(const std::vector<Floor>& floors, const std::vector<Times>& times, int rounds) {
    std::printf(
        "\nWall graph and CGAL's arrangement: the room around a point, median of %d interleaved rounds\n",
        rounds);
    std::printf(
        "(growth per 10x walls: the growth as a power of the wall ratio, brought to a ratio of 10)\n");
    std::printf("%-8s %7s %8s %14s %8s %14s %10s %8s %11s\n", "plan", "walls", "x walls", "wall graph ms",
                "growth", "per 10x walls", "CGAL ms", "growth", "CGAL ratio");
    for (std::size_t f = 0; f < floors.size(); ++f) {
        const double ours = TavroBench::Median(times[f].wallGraph) * 1e3;
        const double cgal = TavroBench::Median(times[f].cgal) * 1e3;
        char wallsGrowth[16] = "", oursGrowth[16] = "", perTen[16] = "", cgalGrowth[16] = "";
        if (f > 0 && floors[f - 1].plan == floors[f].plan) {
            const double walls = static_cast<double>(floors[f].segments.size()) /
                                 static_cast<double>(floors[f - 1].segments.size());
            const double growth = ours / (TavroBench::Median(times[f - 1].wallGraph) * 1e3);
            std::snprintf(wallsGrowth, sizeof wallsGrowth, "%.2f", walls);
            std::snprintf(oursGrowth, sizeof oursGrowth, "%.2fx", growth);
            std::snprintf(perTen, sizeof perTen, "%.2fx", std::pow(10.0, std::log(growth) / std::log(walls)));
            std::snprintf(cgalGrowth, sizeof cgalGrowth, "%.2fx",
                          cgal / (TavroBench::Median(times[f - 1].cgal) * 1e3));
        }
        std::printf("%-8s %7zu %8s %14.3f %8s %14s %10.2f %8s %10.1fx\n", floors[f].plan.c_str(),
                    floors[f].segments.size(), wallsGrowth, ours, oursGrowth, perTen, cgal, cgalGrowth,
                    cgal / ours);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = TavroBench::Rounds(argc, argv);
    const std::string only = TavroBench::Option(argc, argv, "only", "");
    std::vector<Floor> floors;
    for (const char* plan : {"grid", "oblique"})
        for (int size : {1000, 10000, 20000}) {
            const std::string name = std::string(plan) + "/" + std::to_string(size);
            if (only.empty() || only == name)
                floors.push_back(MakeFloor(plan, size));
        }
    if (floors.empty()) {
        std::fprintf(stderr, "no case %s\n", only.c_str());
        return 2;
    }
    if (!only.empty()) {
        for (int r = 0; r < rounds; ++r) {
            FaceCandidate face;
            benchmark::DoNotOptimize(WallGraphFace(floors[0], floors[0].points[0], face));
        }
        return 0;
    }

    bool same = true;
    for (const Floor& floor : floors)
        same = SameRooms(floor) && same;
    if (!same) {
        std::fprintf(stderr, "the wall graph and CGAL differ: see above\n");
        return 1;
    }
    std::printf("the wall graph and CGAL find the same room at all %zu points of each floor\n",
                floors[0].points.size());

    std::vector<Times> times(floors.size());
    for (int r = 0; r < rounds; ++r)
        for (std::size_t f = 0; f < floors.size(); ++f) {
            const Floor& floor = floors[f];
            auto reset = [] { HostDriver::ResetHost(); }; // the report window's lines
            times[f].wallGraph.push_back(TavroBench::SecondsPerCall(
                [&] {
                    FaceCandidate face;
                    benchmark::DoNotOptimize(WallGraphFace(floor, floor.points[0], face));
                },
                reset, 0.03));
            times[f].cgal.push_back(TavroBench::SecondsPerCall(
                [&] { benchmark::DoNotOptimize(TavroTest::ArrangementFace(floor.lines, floor.points[0])); },
                [] {}, 0.03));
        }
    PrintTable(floors, times, rounds);
    return 0;
}
