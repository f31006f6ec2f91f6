#include "ZoneBoundary/SpatialGrids.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounding of the tests' arithmetic stays far below this.
constexpr double kExtraMargin = 1e-6;

struct Box {
    double x0, y0, x1, y1;
};

bool BoxOf(const WallGraphSegment& s, double margin, Box* box) {
    if (!std::isfinite(s.x0) || !std::isfinite(s.y0) || !std::isfinite(s.x1) || !std::isfinite(s.y1))
        return false;
    *box = {std::min(s.x0, s.x1) - margin, std::min(s.y0, s.y1) - margin, std::max(s.x0, s.x1) + margin,
            std::max(s.y0, s.y1) + margin};
    return true;
}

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
    ranges.resize(segments.size());
    if (count < 2)
        return;
    const double width = maxX - minX, height = maxY - minY;
    double size = std::max(extentSum / static_cast<double>(count), std::sqrt(width * height / count));
    // At most about four cells per segment, and never a grid too large to count.
    const double cellLimit = 4.0 * static_cast<double>(count) + 64.0;
    while ((std::floor(width / size) + 1.0) * (std::floor(height / size) + 1.0) > cellLimit)
        size *= 1.5;
    columns = static_cast<int>(std::floor(width / size)) + 1;
    const int rows = static_cast<int>(std::floor(height / size)) + 1;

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
    cellStart = perCell;
    members.resize(cellStart.back());
    std::vector<std::size_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CellRange& r = ranges[i];
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                members[fill[static_cast<std::size_t>(y) * columns + x]++] = i;
    }
}

void SegmentGrid::ForEachNearbyPair(const std::function<void(std::size_t, std::size_t)>& visit) const {
    if (cellStart.empty())
        return;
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

NodeGrid::NodeGrid(std::vector<Point2D>& nodes, double tolerance)
    : nodes(nodes), tolerance(tolerance), cellSize(std::max(std::fabs(tolerance), 1e-9)) {
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        if (std::isfinite(nodes[n].x) && std::isfinite(nodes[n].y))
            cells[(static_cast<std::uint64_t>(Cell(nodes[n].x)) << 32) ^
                  static_cast<std::uint32_t>(Cell(nodes[n].y))]
                .push_back(static_cast<Int32>(n));
    }
}

std::int64_t NodeGrid::Cell(double value) const {
    const double cell = std::floor(value / cellSize);
    constexpr double limit = 2147483000.0;
    return static_cast<std::int64_t>(std::clamp(cell, -limit, limit));
}

Int32 NodeGrid::FindOrAdd(double x, double y) {
    const Int32 added = static_cast<Int32>(nodes.size());
    // A point that is not finite is never within the tolerance of a node.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        nodes.push_back({x, y});
        return added;
    }
    const std::int64_t cx = Cell(x), cy = Cell(y);
    const double limit = tolerance * tolerance;
    Int32 best = -1;
    for (std::int64_t dy = -1; dy <= 1; ++dy)
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            auto found =
                cells.find((static_cast<std::uint64_t>(cx + dx) << 32) ^ static_cast<std::uint32_t>(cy + dy));
            if (found == cells.end())
                continue;
            for (Int32 n : found->second) { // ascending: the first match is the cell's lowest
                if (best >= 0 && n > best)
                    break;
                const double ddx = nodes[n].x - x, ddy = nodes[n].y - y;
                if (ddx * ddx + ddy * ddy <= limit) {
                    best = n;
                    break;
                }
            }
        }
    if (best >= 0)
        return best;
    nodes.push_back({x, y});
    cells[(static_cast<std::uint64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy)].push_back(added);
    return added;
}
