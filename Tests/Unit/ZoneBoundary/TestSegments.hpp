#pragma once

#include "ZoneBoundary/WallGraphBuilder.hpp"

#include <vector>

// Walls as the wall graph takes them, and plan points, for the graph, face and zone tests (metres).
namespace TavroTest {

inline API_Coord At(double x, double y) {
    API_Coord point {};
    point.x = x;
    point.y = y;
    return point;
}

inline WallGraphSegment Segment(double x0, double y0, double x1, double y1, double thickness = 0.2) {
    WallGraphSegment s;
    s.x0 = x0;
    s.y0 = y0;
    s.x1 = x1;
    s.y1 = y1;
    s.thickness = thickness;
    return s;
}

// Four walls around the rectangle, counter-clockwise from (x0, y0).
inline std::vector<WallGraphSegment> Rectangle(double x0, double y0, double x1, double y1,
                                               double thickness = 0.2) {
    return {Segment(x0, y0, x1, y0, thickness), Segment(x1, y0, x1, y1, thickness),
            Segment(x1, y1, x0, y1, thickness), Segment(x0, y1, x0, y0, thickness)};
}

inline std::vector<WallGraphSegment> Plus(std::vector<WallGraphSegment> a,
                                          const std::vector<WallGraphSegment>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The graph of the segments as the wall-graph road builds it (5 mm tolerance), pruned or not.
inline WallGraph GraphOf(const std::vector<WallGraphSegment>& segments, bool pruned = false) {
    WallGraph graph;
    graph.segments = segments;
    WallGraphBuilder::BuildGraphFromSegments(graph.segments, graph, 0.005);
    if (pruned)
        WallGraphBuilder::PruneDeadEnds(graph);
    return graph;
}

} // namespace TavroTest
