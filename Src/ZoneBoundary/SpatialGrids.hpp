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

// The nodes of a graph in a hash of square cells of sixteen times the merge tolerance. A node is
// listed in every cell its tolerance square touches (one to four), so that the nodes within the
// tolerance of a point are all listed in the one cell of that point.
class NodeGrid {
public:
    // Sized once for the nodes there are and `expected` more; it grows only beyond that.
    NodeGrid(std::vector<Point2D>& nodes, double tolerance, std::size_t expected = 0);
    // The lowest-index node within the tolerance of (x, y), or a new node there.
    Int32 FindOrAdd(double x, double y);

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::size_t kLoad = 4; // buckets per used cell at least: short probes
    // A used cell, in the order cells come into use: its oldest node beside that node's point, and
    // the others listed in it (from the newest) in `more`.
    struct CellNodes {
        std::int32_t cx = 0, cy = 0;
        std::uint32_t oldest = 0;
        std::uint32_t others = kNone; // into `more`
        double x = 0.0, y = 0.0;
    };
    struct Listing {
        std::uint32_t node = 0;
        std::uint32_t next = kNone;
    };
    std::int32_t Cell(double value) const;
    // The bucket of the cell, or the empty one where it goes.
    std::size_t Slot(std::int32_t cx, std::int32_t cy) const;
    void Insert(Int32 node);
    void List(Int32 node, std::int32_t cx, std::int32_t cy);
    void Grow();

    std::vector<Point2D>& nodes;
    double tolerance;
    double cellsPerUnit; // the cell of v is floor(v * cellsPerUnit): monotonic in v
    // Into `cells`, kNone where empty: open addressing on the cell, a power of two, at most a
    // quarter used.
    std::vector<std::uint32_t> buckets;
    std::vector<CellNodes> cells;
    std::vector<Listing> more;
};
