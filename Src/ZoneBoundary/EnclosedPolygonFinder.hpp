#pragma once

#include "ZoneBoundary/WallGraph.hpp"

#include "UniString.hpp"

#include <utility>
#include <vector>

// The room around a point: the inner outline, counter-clockwise and not closed, with the segment
// of the wall along the edge that leaves each vertex (-1 where none is known).
struct EnclosedPolygonResult {
    std::vector<Point2D> vertices;
    std::vector<Int32> segmentIndices;
    bool success = false;
    GS::UniString error;
};

// One walked face of the graph, counter-clockwise.
struct FaceCandidate {
    std::vector<Point2D> vertices;
    std::vector<Int32> segmentIndices;
    double area = 0.0;
    bool containsPoint = false;
};

// Finds the smallest face of a pruned wall graph around a point and moves it inward by half the
// thickness of each wall along it.
class EnclosedPolygonFinder {
public:
    // Per node, its (edge, neighbour) pairs in edge order: those of node n are links[start[n]] up
    // to links[start[n + 1]]. Edges joining the same two nodes (a wall drawn twice) appear once,
    // as the first of them, and the dead ends this leaves are left out.
    struct Adjacency {
        std::vector<std::size_t> start;
        std::vector<std::pair<Int32, Int32>> links;
    };

    // Fails, as when no face is found, for a point inside a wall body and for an inner outline
    // that is not simple or does not hold the point.
    static EnclosedPolygonResult FindEnclosingPolygon(const WallGraph& graph, const API_Coord& point);
    // The face FindEnclosingPolygon moves inward (on the reference lines); false with the error text.
    static bool FindFaceAroundPoint(const WallGraph& graph, const API_Coord& point, FaceCandidate& face,
                                    GS::UniString& error);
    // The nearest edge that a ray from the point towards +x meets; false when none.
    static bool FindStartEdge(const WallGraph& graph, const API_Coord& point, Int32& edgeIndex);
    // Walks the face on the right of the start edge's direction (forward: nodeA to nodeB) until it
    // would leave along the start edge again; false on a dead end or when it does not close.
    static bool WalkFace(const WallGraph& graph, Int32 startEdge, bool forward, std::vector<Int32>& nodes,
                         std::vector<Int32>& edges);
    static Adjacency BuildAdjacency(const WallGraph& graph);
    static double PolygonArea(const std::vector<Point2D>& polygon); // counter-clockwise positive
    static bool PointInPolygon(const API_Coord& point, const std::vector<Point2D>& polygon);
    static std::vector<Point2D> ComputeInnerPolygon(const std::vector<Point2D>& vertices,
                                                    const std::vector<Int32>& segmentIndices,
                                                    const WallGraph& graph, std::vector<Int32>& innerIndices);

private:
    static bool WalkFace(const WallGraph& graph, const Adjacency& adjacency, Int32 startEdge, bool forward,
                         std::vector<Int32>& nodes, std::vector<Int32>& edges);
};
