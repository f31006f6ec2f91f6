#include "ZoneBoundary/WallGraphBuilder.hpp"

#include "Core/Logger.hpp"
#include "ZoneBoundary/SpatialGrids.hpp"
#include "ZoneBoundary/WallRecords.hpp"

#include "ACAPinc.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kTag = "WallGraphBuilder";

// Compared with the cross product of two unnormalised direction vectors, so it depends on the
// segment lengths as well as on the angle between them.
constexpr double kParallel = 1e-12;
// Parameters run from 0 at a segment's begin to 1 at its end. These bounds leave the ends out,
// because every segment gets its cuts at 0 and 1 anyway.
constexpr double kInsideLow = 1e-8;
constexpr double kInsideHigh = 0.99999999;
constexpr double kMinLength = 0.001;

// Where segments are cut: (segment, parameter along it) pairs.
using Cuts = std::vector<std::pair<std::uint32_t, double>>;

bool IsFinite(const API_Coord& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

using Line = SegmentGrid::Member;

// The crossing of two segments: each is cut where the other passes strictly inside it.
void AddCrossing(const Line& a, const Line& b, Cuts& cuts) {
    const double rx = a.x1 - a.x0, ry = a.y1 - a.y0;
    const double sx = b.x1 - b.x0, sy = b.y1 - b.y0;
    const double den = rx * sy - ry * sx;
    if (std::fabs(den) < kParallel)
        return;
    const double qx = b.x0 - a.x0, qy = b.y0 - a.y0;
    const double ui = (qx * sy - qy * sx) / den;
    const double uj = (qx * ry - qy * rx) / den;
    if (ui > kInsideLow && ui < kInsideHigh && uj > kInsideLow && uj < kInsideHigh) {
        cuts.push_back({a.index, ui});
        cuts.push_back({b.index, uj});
    }
}

// The ends of segment b that lie on segment a (within the tolerance) cut a there.
void AddEndsOnSegment(const Line& a, const Line& b, double tolerance, Cuts& cuts) {
    const double rx = a.x1 - a.x0, ry = a.y1 - a.y0;
    const double lengthSquared = rx * rx + ry * ry;
    if (lengthSquared < 1e-20)
        return;
    const double ends[2][2] = {{b.x0, b.y0}, {b.x1, b.y1}};
    for (const auto& e : ends) {
        const double p = ((e[0] - a.x0) * rx + (e[1] - a.y0) * ry) / lengthSquared;
        if (p > kInsideLow && p < kInsideHigh &&
            std::hypot(e[0] - (a.x0 + p * rx), e[1] - (a.y0 + p * ry)) < tolerance)
            cuts.push_back({a.index, p});
    }
}

// The node search, asked point after point. The same point asked for again gets the same node
// (later nodes have higher indices), so a point that repeats the one before it is not searched
// again; a point that is not finite gets a node of its own each time.
class PointNodes {
public:
    PointNodes(std::vector<Point2D>& nodes, double tolerance, std::size_t expected)
        : grid(nodes, tolerance, expected) {}
    Int32 At(double x, double y) {
        if (last >= 0 && x == lastX && y == lastY)
            return last;
        const Int32 node = grid.FindOrAdd(x, y);
        const bool finite = std::isfinite(x) && std::isfinite(y);
        last = finite ? node : -1;
        lastX = x;
        lastY = y;
        return node;
    }

private:
    NodeGrid grid;
    Int32 last = -1;
    double lastX = 0.0, lastY = 0.0;
};

} // namespace

bool WallGraphBuilder::BuildGraph(short floorInd, WallGraph& graph) {
    if (!CollectWallSegments(floorInd, graph.segments))
        return false;
    if (graph.segments.empty()) {
        Logger::Warning(kTag, "No wall segments found on this floor");
        return false;
    }
    Logger::Info(kTag, GS::UniString::Printf(GS::UniString("Collected %d wall segments on floor %d"),
                                             static_cast<int>(graph.segments.size()), floorInd));
    // The segments passed in are the graph's own vector, so BuildGraphFromSegments may write nodes
    // and edges but must not touch graph.segments while it runs.
    BuildGraphFromSegments(graph.segments, graph, 0.005);
    Logger::Info(kTag, GS::UniString::Printf(GS::UniString("Built graph with %d nodes, %d edges"),
                                             static_cast<int>(graph.nodes.size()),
                                             static_cast<int>(graph.edges.size())));
    return !graph.edges.empty();
}

bool WallGraphBuilder::CollectWallSegments(short floorInd, std::vector<WallGraphSegment>& segments) {
    std::vector<API_WallType> walls;
    const GSErrCode err = Tavro::ZoneBoundary::ReadAllWalls(walls);
    if (err != NoError) {
        Logger::Error(kTag,
                      GS::UniString::Printf(GS::UniString("ACAPI_Element_GetElemList failed: %d"), err));
        return false;
    }
    for (const API_WallType& wall : walls) {
        const API_Guid& guid = wall.head.guid;
        if (wall.head.floorInd != floorInd || wall.type == APIWtyp_Poly)
            continue;
        // A trapezoidal wall has a thickness at either end and enters with their mean: 0.2 and 0.4
        // give 0.3.
        const double thickness =
            wall.type == APIWtyp_Trapez ? (wall.thickness + wall.thickness1) / 2.0 : wall.thickness;
        // Has to come before the length test: a NaN length compares false with kMinLength and
        // would slip through, and NaN parameters would break the ordering that the sort of the
        // cuts relies on.
        if (!IsFinite(wall.begC) || !IsFinite(wall.endC) || !std::isfinite(thickness)) {
            Logger::Warning(kTag, GS::UniString("Skipping a wall whose geometry is not finite: ") +
                                      APIGuid2GSGuid(guid).ToUniString());
            continue;
        }
        if (std::hypot(wall.endC.x - wall.begC.x, wall.endC.y - wall.begC.y) < kMinLength)
            continue;
        WallGraphSegment segment;
        segment.x0 = wall.begC.x;
        segment.y0 = wall.begC.y;
        segment.x1 = wall.endC.x;
        segment.y1 = wall.endC.y;
        segment.thickness = thickness;
        segment.wall = guid;
        segments.push_back(segment);
    }
    return true;
}

void WallGraphBuilder::BuildGraphFromSegments(const std::vector<WallGraphSegment>& segments, WallGraph& graph,
                                              double tolerance) {
    // The cuts strictly inside the segments; every segment is also cut at 0 and 1.
    Cuts inner;
    inner.reserve(2 * segments.size());
    {
        // Only segments whose boxes, widened by the tolerance, share a cell can cross or meet.
        const SegmentGrid grid(segments, tolerance);
        grid.ForEachNearbyPair([&](const Line& a, const Line& b) {
            AddCrossing(a, b, inner);
            AddEndsOnSegment(a, b, tolerance, inner);
            AddEndsOnSegment(b, a, tolerance, inner);
        });
    }

    // Each segment's cuts in a bucket of their own (a counting sort by segment), each bucket sorted
    // alone: the same ascending lists as one sort of all (segment, parameter) pairs.
    std::vector<std::size_t> start(segments.size() + 1, 0);
    for (const auto& cut : inner)
        ++start[cut.first + 1];
    for (std::size_t i = 0; i < segments.size(); ++i)
        start[i + 1] += start[i];
    std::vector<double> parameters(inner.size());
    {
        std::vector<std::size_t> fill(start.begin(), start.end() - 1);
        for (const auto& cut : inner)
            parameters[fill[cut.first]++] = cut.second;
    }
    Cuts().swap(inner);

    // Each kept cut is at most one new node; most nodes are met by two ends or cuts, or more.
    PointNodes nodes(graph.nodes, tolerance, (parameters.size() + 2 * segments.size()) / 2);
    graph.edges.reserve(parameters.size() + segments.size()); // every segment's pieces at most
    std::vector<double> kept;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto first = parameters.begin() + static_cast<std::ptrdiff_t>(start[i]);
        const auto last = parameters.begin() + static_cast<std::ptrdiff_t>(start[i + 1]);
        std::sort(first, last);
        // The inner cuts lie strictly between 0 and 1, so 0 comes first and 1 last.
        kept.assign(1, 0.0);
        for (auto p = first; p != last; ++p) {
            if (*p - kept.back() >= kInsideLow)
                kept.push_back(*p);
        }
        if (1.0 - kept.back() >= kInsideLow)
            kept.push_back(1.0);
        const WallGraphSegment& s = segments[i];
        const double rx = s.x1 - s.x0, ry = s.y1 - s.y0;
        for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
            const double ax = s.x0 + kept[k] * rx, ay = s.y0 + kept[k] * ry;
            const double bx = s.x0 + kept[k + 1] * rx, by = s.y0 + kept[k + 1] * ry;
            if (std::hypot(bx - ax, by - ay) < kMinLength)
                continue;
            const Int32 nodeA = nodes.At(ax, ay);
            const Int32 nodeB = nodes.At(bx, by);
            if (nodeA != nodeB)
                graph.edges.push_back({nodeA, nodeB, static_cast<Int32>(i)});
        }
    }
}

// Makes a grid for this single call. For many points, keep one NodeGrid as BuildGraphFromSegments
// does.
Int32 WallGraphBuilder::FindOrAddNode(std::vector<Point2D>& nodes, double x, double y, double tolerance) {
    return NodeGrid(nodes, tolerance).FindOrAdd(x, y);
}

void WallGraphBuilder::PruneDeadEnds(WallGraph& graph) {
    if (graph.edges.empty())
        return;
    const std::size_t nodeCount = graph.nodes.size();
    // Counts the edges not yet removed at each node; it must stay in step with `removed` below.
    std::vector<int> degree(nodeCount, 0);
    // Each node's edges in ascending index order; `next` skips the removed ones at the front.
    std::vector<std::size_t> start(nodeCount + 1, 0);
    for (const WallGraphEdge& edge : graph.edges) {
        ++degree[edge.nodeA];
        ++degree[edge.nodeB];
    }
    // The edges of node n occupy incident[start[n]] up to start[n + 1]. For edges 0-1, 1-2, 2-0
    // and 2-3 the degrees are 2, 2, 3, 1, the starts 0, 2, 4, 7, 8 and `incident` is 0, 2, 0, 1,
    // 1, 2, 3, 3. Pruning then takes edge 2-3 and stops at the triangle.
    for (std::size_t n = 0; n < nodeCount; ++n)
        start[n + 1] = start[n] + degree[n];
    std::vector<Int32> incident(start[nodeCount]);
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
        incident[fill[graph.edges[e].nodeA]++] = static_cast<Int32>(e);
        incident[fill[graph.edges[e].nodeB]++] = static_cast<Int32>(e);
    }
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    std::vector<bool> removed(graph.edges.size(), false);

    std::vector<Int32> stack;
    for (std::size_t n = 0; n < nodeCount; ++n) {
        if (degree[n] == 1)
            stack.push_back(static_cast<Int32>(n));
    }
    std::reverse(stack.begin(), stack.end()); // the lowest index on top
    std::size_t removedCount = 0;
    while (!stack.empty()) {
        const Int32 n = stack.back();
        stack.pop_back();
        // A node's degree can drop while it waits on the stack. For a lone edge, both ends are
        // pushed; the first one popped removes the edge, and the second is then found with degree
        // 0.
        if (degree[n] != 1)
            continue;
        // Degree 1 means exactly one incident edge is left, and this finds it. The cursor never
        // moves back, so the scanning over the whole run stays proportional to the number of
        // edges.
        while (next[n] < start[n + 1] && removed[incident[next[n]]])
            ++next[n];
        if (next[n] == start[n + 1])
            continue;
        const WallGraphEdge& edge = graph.edges[incident[next[n]]];
        removed[incident[next[n]]] = true;
        ++removedCount;
        const Int32 other = edge.nodeA == n ? edge.nodeB : edge.nodeA;
        --degree[n];
        --degree[other];
        // Removing the edge may have turned its other end into a new dead end, so a chain is eaten
        // back until it reaches a node with further edges.
        if (degree[other] == 1)
            stack.push_back(other);
    }
    if (removedCount == 0)
        return;
    std::vector<WallGraphEdge> kept;
    kept.reserve(graph.edges.size() - removedCount);
    // Copying in index order keeps the edges of one segment in sequence from its begin to its end.
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
        if (!removed[e])
            kept.push_back(graph.edges[e]);
    }
    graph.edges.swap(kept);
    Logger::Info(kTag,
                 GS::UniString::Printf(GS::UniString("Pruned %d dead-end edges, %d edges remaining"),
                                       static_cast<int>(removedCount), static_cast<int>(graph.edges.size())));
}
