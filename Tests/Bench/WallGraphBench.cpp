// Finding the room around a point from the reference lines of one story of the generated
// project: CGAL's arrangement with a point location, as the yardstick of the wall graph.

#include "ArrangementFace.hpp"
#include "HostDriver.hpp"
#include "ProjectGenerator.hpp"
#include "ZoneBoundary/EnclosedPolygonFinder.hpp"
#include "ZoneBoundary/WallGraphBuilder.hpp"

#include <benchmark/benchmark.h>

#include <map>

namespace {

// The ground floor of a generated project of about the given number of walls (the smallest
// grid of rooms that has as many), and a point in a room near its middle.
struct Floor {
    TavroTest::GeneratedProject project;
    std::vector<TavroTest::ReferenceLine> lines;
    API_Coord point = {};
};

const Floor& FloorOf(int walls) {
    static std::map<int, Floor> floors;
    auto found = floors.find(walls);
    if (found != floors.end())
        return found->second;
    TavroTest::ProjectShape shape;
    shape.stories = 1;
    shape.rooms = 1;
    while (2 * shape.rooms * (shape.rooms + 1) < walls)
        ++shape.rooms;
    Floor floor;
    floor.project = TavroTest::GenerateProject(shape);
    for (const TavroTest::GeneratedWall& wall : floor.project.walls)
        floor.lines.push_back({wall.begin, wall.end});
    const TavroTest::GeneratedZone& room = floor.project.zones[floor.project.zones.size() / 2];
    for (const API_Coord& corner : room.outline) {
        floor.point.x += corner.x / static_cast<double>(room.outline.size());
        floor.point.y += corner.y / static_cast<double>(room.outline.size());
    }
    return floors.emplace(walls, std::move(floor)).first->second;
}

void CgalArrangementFace(benchmark::State& state) {
    const Floor& floor = FloorOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TavroTest::ArrangementFaceResult face = TavroTest::ArrangementFace(floor.lines, floor.point);
        if (!face.found)
            state.SkipWithError("no face around the point");
        benchmark::DoNotOptimize(face);
    }
    state.counters["walls"] = static_cast<double>(floor.lines.size());
}
BENCHMARK(CgalArrangementFace)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The add-on's wall-graph road on the same lines: the graph, its pruning and the face search.
void WallGraphFace(benchmark::State& state) {
    const Floor& floor = FloorOf(static_cast<int>(state.range(0)));
    std::vector<WallGraphSegment> segments;
    for (const TavroTest::GeneratedWall& wall : floor.project.walls) {
        WallGraphSegment segment;
        segment.x0 = wall.begin.x;
        segment.y0 = wall.begin.y;
        segment.x1 = wall.end.x;
        segment.y1 = wall.end.y;
        segment.thickness = wall.thickness;
        segments.push_back(segment);
    }
    for (auto _ : state) {
        WallGraph graph;
        graph.segments = segments;
        WallGraphBuilder::BuildGraphFromSegments(graph.segments, graph, 0.005);
        WallGraphBuilder::PruneDeadEnds(graph);
        FaceCandidate face;
        GS::UniString error;
        if (!EnclosedPolygonFinder::FindFaceAroundPoint(graph, floor.point, face, error))
            state.SkipWithError("no face around the point");
        benchmark::DoNotOptimize(face);
        state.PauseTiming();
        HostDriver::ResetHost(); // the report window's lines
        state.ResumeTiming();
    }
    state.counters["walls"] = static_cast<double>(segments.size());
}
BENCHMARK(WallGraphFace)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
