/*
 * Builds and prunes a wall graph by exhaustive search, as a yardstick for faster code. Building
 * collects cut positions along each segment, first from crossings and then from ends lying on it,
 * sorts them, and turns the pieces between them into edges over merged nodes. Pruning then works
 * on the finished graph and strips branches that lead nowhere. Node numbers and edge order follow
 * the order of the loops, so changing a loop changes the result even where the geometry stays the
 * same.
 */
#pragma once

#include "ZoneBoundary/WallGraph.hpp"

#include <algorithm>
#include <cmath>

// The wall graph as the plain search builds it: every pair of segments tested, every node looked
// up in a scan of all nodes, and pruning that scans the edges for each dead end. The grids of
// the add-on must give exactly this.
namespace TavroTest {

// The first node within t wins, not the nearest, and it keeps its position. With t = 0.005 and
// points at x = 0, 0.004 and 0.008, the second joins the first, but the third gets a new node.
inline Int32 FindOrAddNodeByScan(std::vector<Point2D>& nodes, double x, double y, double t) {
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const double dx = nodes[n].x - x, dy = nodes[n].y - y;
        if (dx * dx + dy * dy <= t * t)
            return static_cast<Int32>(n);
    }
    nodes.push_back({x, y});
    return static_cast<Int32>(nodes.size() - 1);
}

// Nodes and edges are appended, so the graph must come in without any. Cuts are fractions of a
// segment's length, from 0 at its start to 1 at its end.
inline void BuildGraphPairwise(const std::vector<WallGraphSegment>& s, WallGraph& graph, double t) {
    graph.segments = s;
    std::vector<std::vector<double>> cuts(s.size(), std::vector<double>{0.0, 1.0});
    for (std::size_t i = 0; i < s.size(); ++i)
        for (std::size_t j = i + 1; j < s.size(); ++j) {
            const double rx = s[i].x1 - s[i].x0, ry = s[i].y1 - s[i].y0;
            const double sx = s[j].x1 - s[j].x0, sy = s[j].y1 - s[j].y0;
            const double den = rx * sy - ry * sx;
            // Parallel segments have no single crossing; where they overlap, the pass over the
            // ends cuts them.
            if (std::fabs(den) < 1e-12)
                continue;
            const double qx = s[j].x0 - s[i].x0, qy = s[j].y0 - s[i].y0;
            // For (0,0)-(4,0) and (1,-1)-(1,1), den is 8, ui is 2 / 8 = 0.25 and uj is 4 / 8 =
            // 0.5.
            const double ui = (qx * sy - qy * sx) / den, uj = (qx * ry - qy * rx) / den;
            if (ui > 1e-8 && ui < 0.99999999 && uj > 1e-8 && uj < 0.99999999) {
                cuts[i].push_back(ui);
                cuts[j].push_back(uj);
            }
        }
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double rx = s[i].x1 - s[i].x0, ry = s[i].y1 - s[i].y0, l2 = rx * rx + ry * ry;
        // Keeps the division by l2 away from zero; written as a negation, it skips NaN lengths
        // too.
        if (!(l2 >= 1e-20))
            continue;
        for (std::size_t j = 0; j < s.size(); ++j) {
            if (j == i)
                continue;
            for (auto [ex, ey] : {std::pair{s[j].x0, s[j].y0}, std::pair{s[j].x1, s[j].y1}}) {
                // Position of the other segment's end projected onto this one. Only this segment
                // is cut; the end stays put, and the node lookup can merge the two points.
                const double p = ((ex - s[i].x0) * rx + (ey - s[i].y0) * ry) / l2;
                if (p > 1e-8 && p < 0.99999999 &&
                    std::hypot(ex - (s[i].x0 + p * rx), ey - (s[i].y0 + p * ry)) < t)
                    cuts[i].push_back(p);
            }
        }
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::sort(cuts[i].begin(), cuts[i].end());
        std::vector<double> kept;
        for (double v : cuts[i])
            if (kept.empty() || v - kept.back() >= 1e-8)
                kept.push_back(v);
        const double rx = s[i].x1 - s[i].x0, ry = s[i].y1 - s[i].y0;
        for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
            const double ax = s[i].x0 + kept[k] * rx, ay = s[i].y0 + kept[k] * ry;
            const double bx = s[i].x0 + kept[k + 1] * rx, by = s[i].y0 + kept[k + 1] * ry;
            // A piece under 1 mm is dropped before its ends are looked up, so it adds no nodes.
            if (std::hypot(bx - ax, by - ay) < 0.001)
                continue;
            const Int32 a = FindOrAddNodeByScan(graph.nodes, ax, ay, t);
            const Int32 b = FindOrAddNodeByScan(graph.nodes, bx, by, t);
            // Both ends of a short piece can land on the same node, which would make a loop edge.
            if (a != b)
                graph.edges.push_back({a, b, static_cast<Int32>(i)});
        }
    }
}

inline void PruneDeadEndsByScan(WallGraph& graph) {
    std::vector<int> degree(graph.nodes.size(), 0);
    for (const auto& e : graph.edges) {
        ++degree[e.nodeA];
        ++degree[e.nodeB];
    }
    std::vector<bool> removed(graph.edges.size(), false);
    std::vector<Int32> stack;
    for (std::size_t n = 0; n < graph.nodes.size(); ++n)
        if (degree[n] == 1)
            stack.push_back(static_cast<Int32>(n));
    // The stack pops from the back, so reversing it handles the lowest node first.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        const Int32 n = stack.back();
        stack.pop_back();
        // A lone wall puts both its ends on the stack; removing its edge for the first leaves the
        // second with degree 0.
        if (degree[n] != 1)
            continue;
        for (std::size_t e = 0; e < graph.edges.size(); ++e) {
            if (removed[e] || (graph.edges[e].nodeA != n && graph.edges[e].nodeB != n))
                continue;
            removed[e] = true;
            const Int32 other = graph.edges[e].nodeA == n ? graph.edges[e].nodeB : graph.edges[e].nodeA;
            --degree[n];
            // The neighbour may now be a dead end itself, so a whole branch goes edge by edge
            // until it meets a junction or loop.
            if (--degree[other] == 1)
                stack.push_back(other);
            break;
        }
    }
    std::vector<WallGraphEdge> kept;
    for (std::size_t e = 0; e < graph.edges.size(); ++e)
        if (!removed[e])
            kept.push_back(graph.edges[e]);
    // Nodes are left in place, some perhaps without edges, so the indices in the kept edges stay
    // valid.
    graph.edges = kept;
}

} // namespace TavroTest
