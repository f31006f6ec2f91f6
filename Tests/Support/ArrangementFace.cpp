// CGAL's arrangement lives in this translation unit only: its headers are heavy to compile.

#include "ArrangementFace.hpp"

#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arr_walk_along_line_point_location.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

#include <cmath>

namespace TavroTest {

namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Traits = CGAL::Arr_segment_traits_2<Kernel>;
using Arrangement = CGAL::Arrangement_2<Traits>;

// Removes the edges at vertices of degree 1 until there are none.
void PruneDeadEnds(Arrangement& arrangement) {
    // Each pass lists the edges before it removes them, since removing one during the walk would
    // invalidate the iterator. The walk visits edges, not halfedges, so a lone segment with two
    // free ends is listed only once.
    std::vector<Arrangement::Halfedge_handle> deadEnds;
    // A removal can lay bare a new dead end: a chain A-B-C hanging from a ring at C loses A-B in
    // the first pass and B-C in the second, and the third finds nothing.
    do {
        deadEnds.clear();
        for (auto edge = arrangement.edges_begin(); edge != arrangement.edges_end(); ++edge)
            if (edge->source()->degree() == 1 || edge->target()->degree() == 1)
                deadEnds.push_back(edge);
        for (auto edge : deadEnds)
            arrangement.remove_edge(edge);
    } while (!deadEnds.empty());
}

// A circulator has no end value, so the loop stops on coming back to `first`. Only the source of
// each edge is stored: a square gives four points, not five.
template <typename Circulator> std::vector<API_Coord> Walk(Circulator first) {
    std::vector<API_Coord> ring;
    Circulator edge = first;
    do {
        ring.push_back(
            {CGAL::to_double(edge->source()->point().x()), CGAL::to_double(edge->source()->point().y())});
    } while (++edge != first);
    return ring;
}

} // namespace

ArrangementFaceResult ArrangementFace(const std::vector<ReferenceLine>& lines, const API_Coord& point) {
    std::vector<Traits::X_monotone_curve_2> curves;
    curves.reserve(lines.size());
    for (const ReferenceLine& line : lines) {
        Kernel::Point_2 begin(line.begin.x, line.begin.y), end(line.end.x, line.end.y);
        // The segment traits do not accept a segment whose ends coincide.
        if (begin != end)
            curves.emplace_back(begin, end);
    }
    Arrangement arrangement;
    CGAL::insert(arrangement, curves.begin(), curves.end());
    PruneDeadEnds(arrangement);

    CGAL::Arr_walk_along_line_point_location<Arrangement> location(arrangement);
    auto located = location.locate(Kernel::Point_2(point.x, point.y));
    // The pointer is null when the point lies on an edge or a vertex.
    const auto* face = boost::get<Arrangement::Face_const_handle>(&located);
    ArrangementFaceResult result;
    if (face == nullptr || (*face)->is_unbounded())
        return result;
    result.found = true;
    result.outer = Walk((*face)->outer_ccb());
    for (auto hole = (*face)->inner_ccbs_begin(); hole != (*face)->inner_ccbs_end(); ++hole)
        result.holes.push_back(Walk(*hole));
    return result;
}

bool SameRing(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b) {
    if (a.size() != b.size() || a.empty())
        return false;
    auto near = [](const API_Coord& p, const API_Coord& q) {
        return std::hypot(p.x - q.x, p.y - q.y) < 1e-6;
    };
    for (std::size_t shift = 0; shift < b.size(); ++shift) {
        bool same = true;
        for (std::size_t i = 0; i < a.size() && same; ++i)
            same = near(a[i], b[(i + shift) % b.size()]);
        if (same)
            return true;
    }
    return false;
}

} // namespace TavroTest
