#pragma once

#include "ZoneBoundary/WallGraph.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

// Uniform grids that let the wall graph test only what lies near each other. They decide only
// which pairs are tested, never the outcome of a test.

// The segments' bounding boxes, widened by a margin, in cells of about one segment's size.
class SegmentGrid {
public:
    SegmentGrid(const std::vector<WallGraphSegment>& segments, double margin);
    // Calls visit(i, j), i < j, once for each pair of segments whose widened boxes share a cell.
    template <typename Visit> void ForEachNearbyPair(Visit&& visit) const {
        for (std::size_t c = 0; c + 1 < cellStart.size(); ++c) {
            const int x = static_cast<int>(c % columns), y = static_cast<int>(c / columns);
            for (std::size_t a = cellStart[c]; a < cellStart[c + 1]; ++a) {
                const CellRange& ra = ranges[members[a]];
                for (std::size_t b = a + 1; b < cellStart[c + 1]; ++b) {
                    const CellRange& rb = ranges[members[b]];
                    // A pair is visited in the first cell the two share.
                    if (std::max(ra.x0, rb.x0) == x && std::max(ra.y0, rb.y0) == y)
                        visit(members[a], members[b]);
                }
            }
        }
    }

private:
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // empty for a segment that is not finite
    };
    std::vector<CellRange> ranges;
    std::vector<std::size_t> cellStart; // CSR: the segments of cell c are members[cellStart[c]...]
    std::vector<std::size_t> members;
    int columns = 0;
};

// The nodes of a graph in a hash of square cells of eight times the merge tolerance: the points
// within the tolerance of a point lie in the one to four cells its tolerance square touches.
class NodeGrid {
public:
    // Sized once for the nodes there are and `expected` more; it grows only beyond that.
    NodeGrid(std::vector<Point2D>& nodes, double tolerance, std::size_t expected = 0);
    // The lowest-index node within the tolerance of (x, y), or a new node there.
    Int32 FindOrAdd(double x, double y);

private:
    // A used bucket holds a cell and its newest node; older nodes of the cell follow through
    // `older`. A bucket is empty while it has no newest node (-1).
    struct Bucket {
        std::int32_t cx = 0, cy = 0;
        Int32 newest = -1;
    };
    std::int32_t Cell(double value) const;
    std::size_t Slot(std::int32_t cx,
                     std::int32_t cy) const; // the cell's bucket, or the empty one where it goes
    void Insert(Int32 node);
    void Grow();

    std::vector<Point2D>& nodes;
    double tolerance;
    double cellsPerUnit;         // the cell of v is floor(v * cellsPerUnit): monotonic in v
    std::vector<Bucket> buckets; // open addressing, a power of two, at most half used
    std::vector<Int32> older;    // per node
    std::size_t used = 0;
};
