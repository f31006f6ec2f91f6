#pragma once

#include "ZoneBoundary/WallGraph.hpp"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

// Uniform grids that let the wall graph test only what lies near each other. They decide only
// which pairs are tested, never the outcome of a test.

// The segments' bounding boxes, widened by a margin, in cells of about one segment's size.
class SegmentGrid {
public:
    SegmentGrid(const std::vector<WallGraphSegment>& segments, double margin);
    // Calls visit(i, j), i < j, once for each pair of segments whose widened boxes share a cell.
    void ForEachNearbyPair(const std::function<void(std::size_t, std::size_t)>& visit) const;

private:
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // empty for a segment that is not finite
    };
    std::vector<CellRange> ranges;
    std::vector<std::size_t> cellStart; // CSR: the segments of cell c are members[cellStart[c]...]
    std::vector<std::size_t> members;
    int columns = 0;
};

// The nodes of a graph with a hash of cells as large as the merge tolerance: a point within the
// tolerance of a node lies in its cell or one of the eight around it.
class NodeGrid {
public:
    NodeGrid(std::vector<Point2D>& nodes, double tolerance);
    // The lowest-index node within the tolerance of (x, y), or a new node there.
    Int32 FindOrAdd(double x, double y);

private:
    std::int64_t Cell(double value) const;

    std::vector<Point2D>& nodes;
    double tolerance;
    double cellSize;
    std::unordered_map<std::uint64_t, std::vector<Int32>> cells;
};
