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
    // A segment as listed in each cell it covers: its reference line beside its index, so that the
    // pairs of a cell are tested on one contiguous run of memory.
    struct Member {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        std::uint32_t index = 0;
        std::int32_t cellX0 = 0, cellY0 = 0; // the lowest cell of its box
    };

    SegmentGrid(const std::vector<WallGraphSegment>& segments, double margin);
    // Calls visit(a, b), a.index < b.index, once for each pair of segments whose widened boxes
    // share a cell.
    template <typename Visit> void ForEachNearbyPair(Visit&& visit) const {
        for (std::size_t c = 0; c + 1 < cellStart.size(); ++c) {
            const std::int32_t x = static_cast<std::int32_t>(c % columns);
            const std::int32_t y = static_cast<std::int32_t>(c / columns);
            for (std::size_t a = cellStart[c]; a < cellStart[c + 1]; ++a) {
                const Member& ma = members[a];
                for (std::size_t b = a + 1; b < cellStart[c + 1]; ++b) {
                    const Member& mb = members[b];
                    // A pair is visited in the first cell the two share.
                    if (std::max(ma.cellX0, mb.cellX0) == x && std::max(ma.cellY0, mb.cellY0) == y)
                        visit(ma, mb);
                }
            }
        }
    }

private:
    std::vector<std::size_t> cellStart; // CSR: the segments of cell c are members[cellStart[c]...]
    std::vector<Member> members;        // in each cell by ascending index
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
    // Per node: its cell, and the next older node of that cell (-1 after the oldest).
    struct Link {
        std::int32_t cx = 0, cy = 0;
        Int32 older = -1;
    };
    std::int32_t Cell(double value) const;
    // The bucket holding the cell's newest node, or the empty one (-1) where it goes.
    std::size_t Slot(std::int32_t cx, std::int32_t cy) const;
    void Insert(Int32 node);
    void Grow();

    std::vector<Point2D>& nodes;
    double tolerance;
    double cellsPerUnit;        // the cell of v is floor(v * cellsPerUnit): monotonic in v
    std::vector<Int32> buckets; // open addressing on the cell, a power of two, at most half used
    std::vector<Link> links;    // per node; unused for a node that is not finite
    std::size_t used = 0;
};
