#include "ZoneBoundary/OutlineCheck.hpp"

#include <algorithm>
#include <cmath>

namespace OutlineCheck {

namespace {

double Cross(const Point2D& o, const Point2D& a, const Point2D& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

int Side(double value) {
    return value > 0.0 ? 1 : (value < 0.0 ? -1 : 0);
}

// p lies on the segment ab, which it is collinear with.
bool Within(const Point2D& a, const Point2D& b, const Point2D& p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// The closed segments ab and cd have a point in common.
bool Meet(const Point2D& a, const Point2D& b, const Point2D& c, const Point2D& d) {
    const int d1 = Side(Cross(a, b, c)), d2 = Side(Cross(a, b, d));
    const int d3 = Side(Cross(c, d, a)), d4 = Side(Cross(c, d, b));
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && Within(a, b, c)) || (d2 == 0 && Within(a, b, d)) || (d3 == 0 && Within(c, d, a)) ||
           (d4 == 0 && Within(c, d, b));
}

} // namespace

bool IsSimple(const std::vector<Point2D>& ring) {
    const std::size_t n = ring.size();
    if (n < 3)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const Point2D& a = ring[i];
        const Point2D& b = ring[(i + 1) % n];
        const Point2D& c = ring[(i + 2) % n];
        // Neighbouring edges share only their corner: not when the second folds back over the first.
        if (Side(Cross(a, b, c)) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) <= 0.0)
            return false;
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue; // the last edge and the first are neighbours
            if (Meet(a, b, ring[j], ring[(j + 1) % n]))
                return false;
        }
    }
    return true;
}

bool InsideWallBody(const std::vector<WallGraphSegment>& walls, const API_Coord& point) {
    for (const WallGraphSegment& wall : walls) {
        const double dx = wall.x1 - wall.x0, dy = wall.y1 - wall.y0, length = std::hypot(dx, dy);
        if (!(length > 0.0))
            continue;
        const double along = ((point.x - wall.x0) * dx + (point.y - wall.y0) * dy) / length;
        const double across = ((point.y - wall.y0) * dx - (point.x - wall.x0) * dy) / length;
        if (along >= 0.0 && along <= length && std::fabs(across) <= wall.thickness / 2.0)
            return true;
    }
    return false;
}

} // namespace OutlineCheck
