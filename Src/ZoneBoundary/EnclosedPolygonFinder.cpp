#include "ZoneBoundary/EnclosedPolygonFinder.hpp"

#include "Core/Logger.hpp"
#include "ZoneBoundary/OutlineCheck.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const char* const kTag = "EnclosedPolygonFinder";

constexpr double kPi = 3.141592653589793;
constexpr double kMaxRoomArea = 10000.0;

struct RayHit {
    double distance;
    Int32 edge;
};

// The edges that a ray from the point towards +x meets, nearest first (ties in edge order); with an
// adjacency, only the edges it holds.
std::vector<RayHit> RayHits(const WallGraph& graph, const EnclosedPolygonFinder::Adjacency* adjacency,
                            const API_Coord& point) {
    std::vector<bool> walkable(graph.edges.size(), adjacency == nullptr);
    if (adjacency != nullptr)
        for (const auto& [edge, neighbour] : adjacency->links)
            walkable[edge] = true;
    std::vector<RayHit> hits;
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
        if (!walkable[e])
            continue;
        const Point2D& a = graph.nodes[graph.edges[e].nodeA];
        const Point2D& b = graph.nodes[graph.edges[e].nodeB];
        if (!(std::min(a.y, b.y) <= point.y && point.y < std::max(a.y, b.y)) || std::fabs(b.y - a.y) < 1e-12)
            continue;
        const double u = (point.y - a.y) / (b.y - a.y);
        if (u < 0.0 || u > 1.0)
            continue;
        const double d = a.x + u * (b.x - a.x) - point.x;
        if (d < -1e-9)
            continue;
        hits.push_back({std::max(d, 0.0), static_cast<Int32>(e)});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& l, const RayHit& r) { return l.distance < r.distance; });
    return hits;
}

// The edge that stands for all edges joining the two nodes in the adjacency; -1 when none does.
Int32 JoiningEdge(const EnclosedPolygonFinder::Adjacency& adjacency, Int32 from, Int32 to) {
    for (std::size_t link = adjacency.start[from]; link < adjacency.start[from + 1]; ++link)
        if (adjacency.links[link].second == to)
            return adjacency.links[link].first;
    return -1;
}

// Where the offset edge a0-a1 (offset by ha) and the next one b0-b1 (offset by hb) of a
// counter-clockwise outline meet as a mitre that keeps the outline simple and inside the room. At
// a convex corner the offset edges themselves must cross (else the next wall starts beyond the
// meeting, as on a step to a thicker wall); at a reflex corner, the lines meet past their ends,
// no farther from them than twice the thicker wall.
bool Mitre(const Point2D& a0, const Point2D& a1, const Point2D& b0, const Point2D& b1, double ha, double hb,
           Point2D& mitre) {
    const double ax = a1.x - a0.x, ay = a1.y - a0.y, bx = b1.x - b0.x, by = b1.y - b0.y;
    const double cross = ax * by - ay * bx;
    if (!(std::fabs(cross) > 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by)))
        return false; // parallel: a straight run or a step
    const double qx = b0.x - a0.x, qy = b0.y - a0.y;
    const double t = (qx * by - qy * bx) / cross; // along a: a0 + t (a1 - a0)
    const double u = (qx * ay - qy * ax) / cross; // along b: b0 + u (b1 - b0)
    mitre = {a0.x + t * ax, a0.y + t * ay};
    if (cross > 0.0)
        return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
    const double limit = 4.0 * std::max(ha, hb);
    return t >= 1.0 && u <= 0.0 && std::hypot(mitre.x - a1.x, mitre.y - a1.y) <= limit &&
           std::hypot(mitre.x - b0.x, mitre.y - b0.y) <= limit;
}

// The walked face as a counter-clockwise candidate.
FaceCandidate MakeCandidate(const WallGraph& graph, const std::vector<Int32>& nodes,
                            const std::vector<Int32>& edges, const API_Coord& point) {
    FaceCandidate face;
    for (Int32 n : nodes)
        face.vertices.push_back(graph.nodes[n]);
    for (Int32 e : edges)
        face.segmentIndices.push_back(graph.edges[e].segmentIndex);
    double area = EnclosedPolygonFinder::PolygonArea(face.vertices);
    // Reversing both lists turns the sides e0 e1 e2 e3 into e3 e2 e1 e0, but the first side of the
    // reversed vertices v3 v2 v1 v0 is v3-v2, which is e2. The rotation by one gives e2 e1 e0 e3
    // and restores the pairing.
    if (area < 0.0) {
        std::reverse(face.vertices.begin(), face.vertices.end());
        std::reverse(face.segmentIndices.begin(), face.segmentIndices.end());
        std::rotate(face.segmentIndices.begin(), face.segmentIndices.begin() + 1, face.segmentIndices.end());
        area = -area;
    }
    face.area = area;
    face.containsPoint = EnclosedPolygonFinder::PointInPolygon(point, face.vertices);
    return face;
}

} // namespace

EnclosedPolygonResult EnclosedPolygonFinder::FindEnclosingPolygon(const WallGraph& graph,
                                                                  const API_Coord& point) {
    EnclosedPolygonResult result;
    if (OutlineCheck::InsideWallBody(graph.segments, point)) {
        result.error = GS::UniString("The clicked point is inside a wall");
        return result;
    }
    FaceCandidate face;
    if (!FindFaceAroundPoint(graph, point, face, result.error))
        return result;
    Logger::Info(kTag, GS::UniString::Printf(GS::UniString("Selected face with %d vertices, area=%.2f m2"),
                                             static_cast<int>(face.vertices.size()), face.area));
    std::vector<Int32> indices;
    std::vector<Point2D> inner = ComputeInnerPolygon(face.vertices, face.segmentIndices, graph, indices);
    if (!OutlineCheck::IsSimple(inner) || !PointInPolygon(point, inner)) {
        result.error = GS::UniString("The inner outline around the clicked point does not hold a room");
        return result;
    }
    result.vertices = std::move(inner);
    result.segmentIndices = std::move(indices);
    result.success = true;
    return result;
}

bool EnclosedPolygonFinder::FindFaceAroundPoint(const WallGraph& graph, const API_Coord& point,
                                                FaceCandidate& face, GS::UniString& error) {
    if (graph.edges.empty()) {
        error = GS::UniString("No wall edges in graph");
        return false;
    }
    const Adjacency adjacency = BuildAdjacency(graph);
    const std::vector<RayHit> hits = RayHits(graph, &adjacency, point);
    if (hits.empty()) {
        error = GS::UniString("Could not find a wall edge near the clicked point");
        return false;
    }
    // A closed loop inside the room (a shaft, a boxed column) may be met first: its faces do not
    // hold the point, so the next wall along the ray is tried. A walk that fails may have been
    // the room's: then no farther face may stand in for it.
    for (const RayHit& hit : hits) {
        bool found = false;
        for (bool forward : {true, false}) {
            std::vector<Int32> nodes, edges;
            if (!WalkFace(graph, adjacency, hit.edge, forward, nodes, edges)) {
                error = GS::UniString("The walls around the clicked point do not close a face");
                return false;
            }
            FaceCandidate candidate = MakeCandidate(graph, nodes, edges, point);
            if (!candidate.containsPoint || candidate.area > kMaxRoomArea)
                continue;
            if (!found || candidate.area < face.area) {
                face = std::move(candidate);
                found = true;
            }
        }
        if (found)
            return true;
    }
    error = GS::UniString("Clicked point is outside any enclosed room");
    return false;
}

bool EnclosedPolygonFinder::FindStartEdge(const WallGraph& graph, const API_Coord& point, Int32& edgeIndex) {
    const std::vector<RayHit> hits = RayHits(graph, nullptr, point);
    edgeIndex = hits.empty() ? -1 : hits.front().edge;
    return !hits.empty();
}

EnclosedPolygonFinder::Adjacency EnclosedPolygonFinder::BuildAdjacency(const WallGraph& graph) {
    const std::size_t nodeCount = graph.nodes.size();
    // Every edge at each of its nodes, in edge order (flat: those of n are incident[at[n]...]).
    std::vector<std::size_t> at(nodeCount + 1, 0);
    for (const WallGraphEdge& edge : graph.edges) {
        ++at[edge.nodeA + 1];
        ++at[edge.nodeB + 1];
    }
    for (std::size_t n = 0; n < nodeCount; ++n)
        at[n + 1] += at[n];
    std::vector<Int32> incident(at.back());
    {
        std::vector<std::size_t> fill(at.begin(), at.end() - 1);
        for (std::size_t e = 0; e < graph.edges.size(); ++e) {
            incident[fill[graph.edges[e].nodeA]++] = static_cast<Int32>(e);
            incident[fill[graph.edges[e].nodeB]++] = static_cast<Int32>(e);
        }
    }
    auto otherEnd = [&](Int32 e, Int32 n) {
        return graph.edges[e].nodeA == n ? graph.edges[e].nodeB : graph.edges[e].nodeA;
    };
    // A wall drawn twice: the first of its edges stands for both. Seen from the lower node, the
    // first edge to each higher neighbour is that first edge.
    std::vector<bool> kept(graph.edges.size(), false);
    std::vector<int> degree(nodeCount, 0);
    std::vector<Int32> seenFrom(nodeCount, -1);
    for (std::size_t a = 0; a < nodeCount; ++a)
        for (std::size_t k = at[a]; k < at[a + 1]; ++k) {
            const Int32 e = incident[k];
            const Int32 b = otherEnd(e, static_cast<Int32>(a));
            if (b < static_cast<Int32>(a) || seenFrom[b] == static_cast<Int32>(a))
                continue;
            seenFrom[b] = static_cast<Int32>(a);
            kept[e] = true;
            ++degree[graph.edges[e].nodeA];
            ++degree[graph.edges[e].nodeB];
        }
    // A wall drawn twice that hangs free is a dead end once it is one edge: it bounds no room.
    std::vector<Int32> ends;
    for (std::size_t n = 0; n < nodeCount; ++n)
        if (degree[n] == 1)
            ends.push_back(static_cast<Int32>(n));
    while (!ends.empty()) {
        const Int32 n = ends.back();
        ends.pop_back();
        for (std::size_t k = at[n]; k < at[n + 1]; ++k) {
            const Int32 e = incident[k];
            if (!kept[e])
                continue;
            kept[e] = false;
            const Int32 other = otherEnd(e, n);
            --degree[n];
            if (--degree[other] == 1)
                ends.push_back(other);
        }
    }
    Adjacency adjacency;
    adjacency.start.assign(graph.nodes.size() + 1, 0);
    for (std::size_t e = 0; e < graph.edges.size(); ++e)
        if (kept[e]) {
            ++adjacency.start[graph.edges[e].nodeA + 1];
            ++adjacency.start[graph.edges[e].nodeB + 1];
        }
    for (std::size_t n = 0; n < graph.nodes.size(); ++n)
        adjacency.start[n + 1] += adjacency.start[n];
    adjacency.links.resize(adjacency.start.back());
    std::vector<std::size_t> fill(adjacency.start.begin(), adjacency.start.end() - 1);
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
        if (!kept[e])
            continue;
        const WallGraphEdge& edge = graph.edges[e];
        adjacency.links[fill[edge.nodeA]++] = {static_cast<Int32>(e), edge.nodeB};
        adjacency.links[fill[edge.nodeB]++] = {static_cast<Int32>(e), edge.nodeA};
    }
    return adjacency;
}

bool EnclosedPolygonFinder::WalkFace(const WallGraph& graph, Int32 startEdge, bool forward,
                                     std::vector<Int32>& nodes, std::vector<Int32>& edges) {
    return WalkFace(graph, BuildAdjacency(graph), startEdge, forward, nodes, edges);
}

bool EnclosedPolygonFinder::WalkFace(const WallGraph& graph, const Adjacency& adjacency, Int32 startEdge,
                                     bool forward, std::vector<Int32>& nodes, std::vector<Int32>& edges) {
    if (startEdge < 0 || static_cast<std::size_t>(startEdge) >= graph.edges.size())
        return false;
    // A bridge is walked twice, so a face has at most twice as many sides as the graph has edges.
    const std::size_t stepLimit = 2 * graph.edges.size() + 1;
    const WallGraphEdge& first = graph.edges[startEdge];
    const Int32 start = forward ? first.nodeA : first.nodeB;
    const Int32 second = forward ? first.nodeB : first.nodeA;
    startEdge = JoiningEdge(adjacency, start, second);
    if (startEdge < 0)
        return false; // not walkable: a dead end
    nodes.push_back(start);
    edges.push_back(startEdge);
    Int32 previous = start, current = second;
    std::size_t steps = 0;
    while (true) {
        const Point2D& c = graph.nodes[current];
        const Point2D& p = graph.nodes[previous];
        const double back = std::atan2(c.y - p.y, c.x - p.x) + kPi;
        double bestAngle = 2.0 * kPi + 1.0;
        Int32 bestEdge = -1, bestNode = -1;
        for (std::size_t link = adjacency.start[current]; link < adjacency.start[current + 1]; ++link) {
            const auto [edge, neighbour] = adjacency.links[link];
            if (neighbour == previous && edge == edges.back())
                continue;
            const Point2D& n = graph.nodes[neighbour];
            double angle = std::atan2(n.y - c.y, n.x - c.x) - back;
            while (angle <= 0.0)
                angle += 2.0 * kPi;
            while (angle > 2.0 * kPi)
                angle -= 2.0 * kPi;
            if (neighbour == previous || angle < 1e-12)
                angle = 2.0 * kPi; // straight back, whatever rounding says: always the last choice
            if (angle < bestAngle) {
                bestAngle = angle;
                bestEdge = edge;
                bestNode = neighbour;
            }
        }
        if (bestEdge < 0) {
            Logger::Warning(kTag, GS::UniString::Printf(GS::UniString("Dead end at node %d"), current));
            return false;
        }
        // Closed only when the walk would repeat its first directed edge: a face may pass through
        // its start node more than once.
        if (current == start && bestEdge == startEdge && bestNode == second)
            return true;
        nodes.push_back(current);
        edges.push_back(bestEdge);
        previous = current;
        current = bestNode;
        if (++steps >= stepLimit) {
            Logger::Warning(kTag, "Face walk exceeded maximum steps");
            return false;
        }
    }
}

// Shoelace formula, positive for counter-clockwise order and negative for clockwise. The corners
// (0, 0), (4, 0), (4, 3), (0, 3) sum to 24 and give 12.
double EnclosedPolygonFinder::PolygonArea(const std::vector<Point2D>& polygon) {
    double sum = 0.0;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point2D& a = polygon[i];
        const Point2D& b = polygon[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2.0;
}

bool EnclosedPolygonFinder::PointInPolygon(const API_Coord& point, const std::vector<Point2D>& polygon) {
    const std::size_t n = polygon.size();
    if (n < 3)
        return false;
    bool inside = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Point2D& a = polygon[i];
        const Point2D& b = polygon[(i + 1) % n];
        // Counts a vertex at the point's height for one of two stacked sides only, and skips level
        // sides; an odd number of crossings to the right means inside.
        if ((point.y >= a.y && b.y > point.y) || (point.y >= b.y && a.y > point.y)) {
            const double x = a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (x > point.x)
                inside = !inside;
        }
    }
    return inside;
}

std::vector<Point2D> EnclosedPolygonFinder::ComputeInnerPolygon(const std::vector<Point2D>& vertices,
                                                                const std::vector<Int32>& segmentIndices,
                                                                const WallGraph& graph,
                                                                std::vector<Int32>& innerIndices) {
    const std::size_t n = vertices.size();
    if (n < 3) {
        innerIndices = segmentIndices;
        return vertices;
    }
    auto indexAt = [&](std::size_t k) { return k < segmentIndices.size() ? segmentIndices[k] : -1; };
    struct OffsetEdge {
        Point2D start, end;
    };
    std::vector<OffsetEdge> offset(n);
    std::vector<double> halfThickness(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Int32 s = indexAt(k);
        const double h = s >= 0 && static_cast<std::size_t>(s) < graph.segments.size()
                             ? graph.segments[s].thickness / 2
                             : 0.0;
        halfThickness[k] = h;
        const Point2D& a = vertices[k];
        const Point2D& b = vertices[(k + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        offset[k] = {a, b};
        if (length >= 1e-12) {
            const double ox = h * -dy / length, oy = h * dx / length;
            offset[k] = {{a.x + ox, a.y + oy}, {b.x + ox, b.y + oy}};
        }
    }
    std::vector<Point2D> inner;
    innerIndices.clear();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t p = (k + n - 1) % n;
        const Int32 sp = indexAt(p), sk = indexAt(k);
        const Point2D& e = offset[p].end;
        const Point2D& s = offset[k].start;
        Point2D mitre;
        if (Mitre(offset[p].start, e, s, offset[k].end, halfThickness[p], halfThickness[k], mitre)) {
            inner.push_back(mitre);
            innerIndices.push_back(sk);
            continue;
        }
        // A bevel: the end of the one offset edge, then the start of the next (one point where
        // they coincide, as on a straight run between walls of the same thickness).
        const double gx = s.x - e.x, gy = s.y - e.y;
        if (gx * gx + gy * gy > 1e-8) {
            inner.push_back(e);
            innerIndices.push_back(sp);
        }
        inner.push_back(s);
        innerIndices.push_back(sk);
    }
    return inner;
}
