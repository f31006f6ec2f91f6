#include "ZoneBoundary/SpatialGrids.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Rounding of the tests' arithmetic stays far below this.
constexpr double kExtraMargin = 1e-6;

struct Box {
    double x0, y0, x1, y1;
};

// A segment with one end that is not finite crosses nothing and is met by nothing, but its
// finite end can still lie on another segment: its box is that end's.
bool BoxOf(const WallGraphSegment& s, double margin, Box* box) {
    const bool beginFinite = std::isfinite(s.x0) && std::isfinite(s.y0);
    const bool endFinite = std::isfinite(s.x1) && std::isfinite(s.y1);
    if (!beginFinite && !endFinite)
        return false;
    const double x0 = beginFinite ? s.x0 : s.x1, y0 = beginFinite ? s.y0 : s.y1;
    const double x1 = endFinite ? s.x1 : s.x0, y1 = endFinite ? s.y1 : s.y0;
    *box = {std::min(x0, x1) - margin, std::min(y0, y1) - margin, std::max(x0, x1) + margin,
            std::max(y0, y1) + margin};
    return true;
}

// Clamps to 0 .. count - 1 while still in double, because casting a double beyond the range of int
// is undefined. The negated test also sends NaN to cell 0. With origin 0, size 2 and count 5,
// value 7 gives cell 3 and value 12 gives cell 4.
int CellIndex(double value, double origin, double size, int count) {
    const double cell = std::floor((value - origin) / size);
    if (!(cell > 0.0))
        return 0;
    return cell >= count - 1 ? count - 1 : static_cast<int>(cell);
}

} // namespace

SegmentGrid::SegmentGrid(const std::vector<WallGraphSegment>& segments, double margin) {
    margin = std::fabs(margin) + kExtraMargin;
    std::vector<Box> boxes(segments.size());
    std::vector<bool> finite(segments.size(), false);
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    double extentSum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!BoxOf(segments[i], margin, &boxes[i]))
            continue;
        finite[i] = true;
        const Box& b = boxes[i];
        minX = std::min(minX, b.x0);
        minY = std::min(minY, b.y0);
        maxX = std::max(maxX, b.x1);
        maxY = std::max(maxY, b.y1);
        extentSum += std::max(b.x1 - b.x0, b.y1 - b.y0);
        ++count;
    }
    if (count < 2)
        return;
    const double width = maxX - minX, height = maxY - minY;
    double size = std::max(extentSum / static_cast<double>(count), std::sqrt(width * height / count));
    // At most about four cells per segment, and never a grid too large to count.
    const double cellLimit = 4.0 * static_cast<double>(count) + 64.0;
    int rows = 1;
    columns = 1;
    if (std::isfinite(width) && std::isfinite(height) && std::isfinite(size) && size > 0.0) {
        while ((std::floor(width / size) + 1.0) * (std::floor(height / size) + 1.0) > cellLimit)
            size *= 1.5;
        columns = static_cast<int>(std::floor(width / size)) + 1;
        rows = static_cast<int>(std::floor(height / size)) + 1;
    } else { // points only, or lengths beyond what a grid can hold: one cell
        size = 1.0;
    }

    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // empty for a segment that is not finite
    };
    std::vector<CellRange> ranges(segments.size());
    std::vector<std::size_t> perCell(static_cast<std::size_t>(columns) * rows + 1, 0);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!finite[i])
            continue;
        CellRange& r = ranges[i];
        r.x0 = CellIndex(boxes[i].x0, minX, size, columns);
        r.x1 = CellIndex(boxes[i].x1, minX, size, columns);
        r.y0 = CellIndex(boxes[i].y0, minY, size, rows);
        r.y1 = CellIndex(boxes[i].y1, minY, size, rows);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                ++perCell[static_cast<std::size_t>(y) * columns + x + 1];
    }
    for (std::size_t c = 1; c < perCell.size(); ++c)
        perCell[c] += perCell[c - 1];
    cellStart = std::move(perCell);
    members.resize(cellStart.back());
    std::vector<std::size_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CellRange& r = ranges[i];
        const WallGraphSegment& s = segments[i];
        const Member member{s.x0, s.y0, s.x1, s.y1, static_cast<std::uint32_t>(i), r.x0, r.y0};
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                members[fill[static_cast<std::size_t>(y) * columns + x]++] = member;
    }
}

NodeGrid::NodeGrid(std::vector<Point2D>& nodes, double tolerance, std::size_t expected)
    : nodes(nodes), tolerance(tolerance), cellsPerUnit(1.0 / std::max(16.0 * std::fabs(tolerance), 1e-9)) {
    std::size_t size = 1024;
    // A node is listed in about 1.3 cells.
    const std::size_t capacity = (nodes.size() + expected) * 4 / 3;
    while (size < kLoad * capacity)
        size *= 2;
    buckets.assign(size, kNone);
    cells.reserve(capacity);
    for (std::size_t n = 0; n < nodes.size(); ++n)
        Insert(static_cast<Int32>(n));
}

inline std::int32_t NodeGrid::Cell(double value) const {
    constexpr double limit = 2147483000.0;
    const double cell = std::clamp(value * cellsPerUnit, -limit, limit); // never asked for NaN
    const std::int32_t truncated = static_cast<std::int32_t>(cell);
    return truncated > cell ? truncated - 1 : truncated; // the floor, without a call
}

inline std::size_t NodeGrid::Slot(std::int32_t cx, std::int32_t cy) const {
    // Cells along a row, in runs of 1,024, have neighbouring home buckets: walls met one after the
    // other along a row are read from memory in order. The runs themselves are spread.
    std::uint64_t h = ((static_cast<std::uint64_t>(static_cast<std::uint32_t>(cy)) << 32) |
                       (static_cast<std::uint32_t>(cx) >> 10)) +
                      0x9E3779B97F4A7C15ull; // splitmix64's finaliser
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    h += static_cast<std::uint32_t>(cx) & 1023u;
    const std::size_t mask = buckets.size() - 1;
    std::size_t slot = static_cast<std::size_t>(h) & mask;
    while (buckets[slot] != kNone && (cells[buckets[slot]].cx != cx || cells[buckets[slot]].cy != cy))
        slot = (slot + 1) & mask;
    return slot;
}

void NodeGrid::List(Int32 node, std::int32_t cx, std::int32_t cy) {
    if (kLoad * (cells.size() + 1) > buckets.size())
        Grow();
    std::uint32_t& bucket = buckets[Slot(cx, cy)];
    if (bucket == kNone) {
        bucket = static_cast<std::uint32_t>(cells.size());
        cells.push_back({cx, cy, static_cast<std::uint32_t>(node), kNone, nodes[node].x, nodes[node].y});
        return;
    }
    CellNodes& cell = cells[bucket];
    more.push_back({static_cast<std::uint32_t>(node), cell.others});
    cell.others = static_cast<std::uint32_t>(more.size() - 1);
}

void NodeGrid::Insert(Int32 node) {
    const Point2D p = nodes[node];
    // A point that is not finite is never within the tolerance of a node: it is not listed.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    // The square is a little wider than the tolerance: rounding in the distance test may accept a
    // point just outside it.
    const double t = std::fabs(tolerance);
    const double wx = t + 1e-9 * (t + std::fabs(p.x)), wy = t + 1e-9 * (t + std::fabs(p.y));
    const std::int32_t cx0 = Cell(p.x - wx), cx1 = Cell(p.x + wx), cy1 = Cell(p.y + wy);
    for (std::int32_t cy = Cell(p.y - wy); cy <= cy1; ++cy)
        for (std::int32_t cx = cx0; cx <= cx1; ++cx)
            List(node, cx, cy);
}

void NodeGrid::Grow() {
    buckets.assign(buckets.size() * 2, kNone);
    for (std::size_t c = 0; c < cells.size(); ++c)
        buckets[Slot(cells[c].cx, cells[c].cy)] = static_cast<std::uint32_t>(c);
}

Int32 NodeGrid::FindOrAdd(double x, double y) {
    const Int32 added = static_cast<Int32>(nodes.size());
    if (std::isfinite(x) && std::isfinite(y)) {
        const std::uint32_t bucket = buckets[Slot(Cell(x), Cell(y))];
        if (bucket != kNone) {
            const CellNodes& cell = cells[bucket];
            const double limit = tolerance * tolerance;
            double dx = cell.x - x, dy = cell.y - y;
            if (dx * dx + dy * dy <= limit)
                return static_cast<Int32>(cell.oldest); // the lowest index listed in the cell
            std::uint32_t best = kNone;
            for (std::uint32_t m = cell.others; m != kNone; m = more[m].next) {
                const std::uint32_t n = more[m].node;
                dx = nodes[n].x - x;
                dy = nodes[n].y - y;
                if (n < best && dx * dx + dy * dy <= limit)
                    best = n;
            }
            if (best != kNone)
                return static_cast<Int32>(best);
        }
    }
    nodes.push_back({x, y});
    Insert(added);
    return added;
}
