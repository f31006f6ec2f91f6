#pragma once

#include "API/APITypes.h"

#include <vector>

// The planar graph of one story's wall reference lines, in metres: each wall from its begin to
// its end point, cut where other walls cross it or end on it.
struct Point2D {
    double x = 0.0;
    double y = 0.0;
};

// One wall as it enters the graph.
struct WallGraphSegment {
    double x0 = 0.0, y0 = 0.0; // reference-line begin
    double x1 = 0.0, y1 = 0.0; // reference-line end
    double thickness = 0.0;
    API_Guid wall = APINULLGuid;
    bool isExterior = false; // set by the detector for the walls of a found face
};

// A piece of one segment between two nodes.
struct WallGraphEdge {
    Int32 nodeA = 0;
    Int32 nodeB = 0;
    Int32 segmentIndex = 0;
};

// Every edge joins two different nodes, any two nodes are more than the node tolerance apart, the
// edges of one segment follow each other from its begin to its end, and the segments keep the
// order of the host's wall list.
struct WallGraph {
    std::vector<Point2D> nodes;
    std::vector<WallGraphEdge> edges;
    std::vector<WallGraphSegment> segments;
};
