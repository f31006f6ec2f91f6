// The only translation unit of the stand-in that includes CGAL: its headers are heavy to compile.

#include "RoomGeometry.hpp"

#include <CGAL/Arr_naive_point_location.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Boolean_set_operations_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/Polygon_set_2.h>

#include <algorithm>
#include <cmath>

namespace Model::RoomGeometry {

namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Point = Kernel::Point_2;
using Polygon = CGAL::Polygon_2<Kernel>;
using PolygonSet = CGAL::Polygon_set_2<Kernel>;
using LineArrangement = CGAL::Arrangement_2<CGAL::Arr_segment_traits_2<Kernel>>;

// Inputs snap to a nanometre grid, so that corners computed apart from the same numbers meet
// (far out, a double has no digits that fine to snap).
double Snapped(double v) {
    return std::fabs(v) < 1e6 ? std::round(v * 1e9) / 1e9 : v;
}

Point Exact(const API_Coord& c) {
    return Point(Snapped(c.x), Snapped(c.y));
}

// A footprint as a simple counter-clockwise polygon; empty when it has no area.
Polygon FootprintPolygon(const Ring& ring) {
    Polygon polygon;
    for (const API_Coord& c : ring) {
        Point p = Exact(c);
        if (polygon.is_empty() || (p != *(polygon.vertices_end() - 1) && p != *polygon.vertices_begin()))
            polygon.push_back(p);
    }
    if (polygon.size() < 3 || !polygon.is_simple() || polygon.area() == 0)
        return Polygon();
    if (polygon.is_clockwise_oriented())
        polygon.reverse_orientation();
    return polygon;
}

// Closer than this, two corners are one, and a corner this close to the line of its neighbours
// lies on a straight run: what is left of inputs computed apart in floating point.
constexpr double kSameCorner = 1e-9;

double Distance(const API_Coord& a, const API_Coord& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Whether b lies between a and c on their line.
bool OnStraightRun(const API_Coord& a, const API_Coord& b, const API_Coord& c) {
    const double length = Distance(a, c);
    const double off = std::fabs((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x));
    return length > 0.0 && off <= kSameCorner * length &&
           (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) > 0.0;
}

// The order in which rings start and holes are listed: lowest y, then lowest x.
bool LowerLeft(const API_Coord& a, const API_Coord& b) {
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

// The corners of a boundary cycle as written: repeated corners and corners on a straight run
// left out, from the lowest-leftmost one (lowest y, then lowest x). Empty when no area is left.
template <typename Circulator> Ring Written(Circulator ccb) {
    Ring ring;
    Circulator he = ccb;
    do {
        const Point& p = he->source()->point();
        ring.push_back({CGAL::to_double(p.x()), CGAL::to_double(p.y())});
    } while (++he != ccb);
    for (bool changed = true; changed && ring.size() >= 3;) {
        changed = false;
        for (std::size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
            const API_Coord& before = ring[(i + ring.size() - 1) % ring.size()];
            const API_Coord& after = ring[(i + 1) % ring.size()];
            if (Distance(before, ring[i]) <= kSameCorner || OnStraightRun(before, ring[i], after)) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    if (ring.size() < 3)
        return {};
    std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end(), LowerLeft), ring.end());
    return ring;
}

template <typename Face> Room FoundRoom(Face face) {
    Room room;
    room.answer = Room::Answer::Found;
    room.contours.push_back(Written(face->outer_ccb()));
    if (room.contours.front().empty())
        return {Room::Answer::Outside, {}};
    std::vector<Ring> holes;
    for (auto hole = face->inner_ccbs_begin(); hole != face->inner_ccbs_end(); ++hole)
        if (Ring ring = Written(*hole); !ring.empty())
            holes.push_back(ring);
    std::sort(holes.begin(), holes.end(),
              [](const Ring& a, const Ring& b) { return LowerLeft(a.front(), b.front()); });
    room.contours.insert(room.contours.end(), holes.begin(), holes.end());
    return room;
}

// The face of the arrangement that holds the point; false when the point lies on an edge or a
// vertex.
template <typename Arrangement>
bool FaceAt(const Arrangement& arrangement, const Point& p, typename Arrangement::Face_const_handle* face) {
    CGAL::Arr_naive_point_location<Arrangement> location(arrangement);
    auto found = location.locate(p);
    const auto* handle = boost::get<typename Arrangement::Face_const_handle>(&found);
    if (handle == nullptr)
        return false;
    *face = *handle;
    return true;
}

bool InsideAFootprint(const std::vector<Ring>& footprints, const Point& p) {
    for (const Ring& ring : footprints) {
        Polygon polygon = FootprintPolygon(ring);
        if (!polygon.is_empty() && polygon.bounded_side(p) != CGAL::ON_UNBOUNDED_SIDE)
            return true;
    }
    return false;
}

} // namespace

Room ByInnerEdges(const std::vector<Ring>& footprints, const API_Coord& at) {
    std::vector<Polygon> polygons;
    for (const Ring& ring : footprints) {
        Polygon polygon = FootprintPolygon(ring);
        if (!polygon.is_empty())
            polygons.push_back(polygon);
    }
    PolygonSet walls;
    walls.join(polygons.begin(), polygons.end());
    using Arrangement = PolygonSet::Arrangement_2;
    const Arrangement& arrangement = walls.arrangement();
    Arrangement::Face_const_handle face;
    if (!FaceAt(arrangement, Exact(at), &face) || face->contained())
        return {Room::Answer::InWall, {}};
    if (face->is_unbounded())
        return {Room::Answer::Outside, {}};
    return FoundRoom(face);
}

Room ByReferenceLines(const std::vector<Segment>& lines, const std::vector<Ring>& footprints,
                      const API_Coord& at) {
    const Point p = Exact(at);
    if (InsideAFootprint(footprints, p))
        return {Room::Answer::InWall, {}};
    std::vector<LineArrangement::X_monotone_curve_2> segments;
    for (const Segment& line : lines)
        if (Exact(line.begin) != Exact(line.end))
            segments.emplace_back(Exact(line.begin), Exact(line.end));
    LineArrangement arrangement;
    CGAL::insert(arrangement, segments.begin(), segments.end());
    // An edge with the same face on both sides bounds no area; leaving it out keeps every face.
    std::vector<LineArrangement::Halfedge_handle> loose;
    for (auto edge = arrangement.edges_begin(); edge != arrangement.edges_end(); ++edge)
        if (edge->face() == edge->twin()->face())
            loose.push_back(edge);
    for (auto edge : loose)
        arrangement.remove_edge(edge);
    LineArrangement::Face_const_handle face;
    if (!FaceAt(arrangement, p, &face))
        return {Room::Answer::InWall, {}};
    if (face->is_unbounded())
        return {Room::Answer::Outside, {}};
    return FoundRoom(face);
}

} // namespace Model::RoomGeometry
