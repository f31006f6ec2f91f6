/*
 * Turns the walls of the current story into the zone text of the room around a point. The wall
 * graph is built, pruned of dead ends and searched for the enclosing polygon, whose edges are then
 * marked as exterior or not and written out. Each stage needs the result of the one before; a
 * failing stage logs, returns false and leaves zoneText untouched.
 */
#include "ZoneBoundary/WallBasedBoundaryDetector.hpp"

#include "Builders/StorySettings.hpp"
#include "Core/Logger.hpp"
#include "ZoneBoundary/EnclosedPolygonFinder.hpp"
#include "ZoneBoundary/WallGraphBuilder.hpp"
#include "ZoneBoundary/WallPropertyAnalyzer.hpp"
#include "ZoneBoundary/ZoneText.hpp"

#include "ACAPinc.h"

#include <cmath>
#include <set>

namespace {

const char* const kTag = "WallBasedBoundaryDetector";

short CurrentStory() {
    Tavro::Builders::StorySettings stories;
    // An unreadable story list does not stop the detection; it goes on with the walls of floor 0.
    if (const GSErrCode err = stories.Read(); err != NoError) {
        Logger::Warning(kTag,
                        GS::UniString::Printf(
                            GS::UniString("Failed to get story settings, using floor 0 (code: %d)"), err));
        return 0;
    }
    return stories.Active();
}

} // namespace

bool WallBasedBoundaryDetector::DetectBoundaryAtPoint(const API_Coord& point, GS::UniString& zoneText) {
    Logger::Info(kTag, GS::UniString::Printf(GS::UniString("DetectBoundaryAtPoint at (%.4f, %.4f)"), point.x,
                                             point.y));
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        Logger::Warning(kTag, "The point is not finite");
        return false;
    }
    const short floor = CurrentStory();
    WallGraph graph;
    if (!WallGraphBuilder::BuildGraph(floor, graph)) {
        Logger::Info(kTag, "Failed to build wall graph");
        return false;
    }
    // Must come before the search, because walking a face fails on a dead end.
    WallGraphBuilder::PruneDeadEnds(graph);
    if (graph.edges.empty()) {
        Logger::Info(kTag, "No edges remain after pruning dead ends");
        return false;
    }
    EnclosedPolygonResult face = EnclosedPolygonFinder::FindEnclosingPolygon(graph, point);
    if (!face.success) {
        Logger::Info(kTag, GS::UniString("Polygon detection failed: ") + face.error);
        return false;
    }
    if (face.vertices.size() < 3) {
        Logger::Info(kTag, "Polygon has fewer than 3 vertices");
        return false;
    }
    Logger::Info(kTag, GS::UniString::Printf(GS::UniString("Found enclosing polygon with %d vertices"),
                                             static_cast<int>(face.vertices.size())));

    // Edges without a known wall carry -1, so each index is checked before it reaches segments.
    auto valid = [&](Int32 s) { return s >= 0 && static_cast<std::size_t>(s) < graph.segments.size(); };
    // One segment can lie along several edges; the set limits the property lookup to one per
    // segment, and segments off this face are not looked up.
    std::set<Int32> classified;
    for (Int32 s : face.segmentIndices) {
        if (valid(s) && classified.insert(s).second)
            graph.segments[s].isExterior = WallPropertyAnalyzer::IsExteriorWall(graph.segments[s].wall);
    }
    std::vector<Tavro::ZoneBoundary::Point3D> outline;
    std::vector<bool> outer;
    // outline and outer stay parallel: entry k of outer belongs to the edge that leaves vertex k,
    // and an unknown wall counts as not exterior. Metres become millimetres, so 4.25 is written as
    // 4250.
    for (std::size_t k = 0; k < face.vertices.size(); ++k) {
        outline.push_back({face.vertices[k].x * 1000.0, face.vertices[k].y * 1000.0, 0.0});
        const Int32 s = k < face.segmentIndices.size() ? face.segmentIndices[k] : -1;
        outer.push_back(valid(s) && graph.segments[s].isExterior);
    }
    std::string text;
    if (!Tavro::ZoneBoundary::WriteZoneText(outline, outer, text)) {
        Logger::Warning(kTag, "The outline has coordinates that are not finite");
        return false;
    }
    zoneText = GS::UniString(text.c_str());
    return true;
}
