#pragma once

#include "ZoneBoundary/WallGraph.hpp"

// Builds the wall graph of one story and prunes the edges that cannot bound a room.
class WallGraphBuilder {
public:
    // Collects the story's walls and builds their graph (node tolerance 5 mm); true when the graph
    // has at least one edge.
    static bool BuildGraph(short floorInd, WallGraph& graph);
    // Appends the story's straight and trapezoidal walls; false only when the wall list is
    // unavailable.
    static bool CollectWallSegments(short floorInd, std::vector<WallGraphSegment>& segments);
    // Cuts the segments at crossings and T-junctions and joins points closer than the tolerance
    // into one node. The graph's nodes and edges must be empty.
    static void BuildGraphFromSegments(const std::vector<WallGraphSegment>& segments, WallGraph& graph,
                                       double tolerance);
    // The lowest-index node within the tolerance of (x, y), or a new node appended there.
    static Int32 FindOrAddNode(std::vector<Point2D>& nodes, double x, double y, double tolerance);
    // Removes the edges that end in a node of degree 1, again and again; nodes stay.
    static void PruneDeadEnds(WallGraph& graph);
};
