// Rings for the triangulator, in two modes chosen by the first byte.
//
// Arbitrary rings: it must come back, with whole triangles whose indices name input points, and on
// integer coordinates (where its arithmetic is exact) every triangle must wind counter-clockwise.
//
// Built rings: an outline star-shaped around the origin and perhaps holes star-shaped around their own
// centres, on integer points, with spikes out and in, repeated and collinear points. Such a polygon is
// weakly simple, so its triangles must also add up to its area exactly and cover every sample point
// inside once and none outside.

#include <mapbox/earcut.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Read(void* out, std::size_t n) {
        if (size_ - pos_ < n) {
            return false;
        }
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    template <typename T> bool Read(T& out) { return Read(&out, sizeof out); }
    // The next byte, or 0 once the input is used up.
    std::uint8_t Byte() {
        std::uint8_t v = 0;
        Read(v);
        return v;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

using Point = std::array<double, 2>;
using Ring = std::vector<Point>;
using Polygon = std::vector<Ring>;

enum class Coordinates { Byte, Short, Double };

bool ReadCoordinate(Reader& in, Coordinates kind, double& out) {
    switch (kind) {
    case Coordinates::Byte: {
        std::int8_t v;
        return in.Read(v) && ((out = v), true);
    }
    case Coordinates::Short: {
        std::int16_t v;
        return in.Read(v) && ((out = v), true);
    }
    case Coordinates::Double:
        return in.Read(out);
    }
    return false;
}

std::vector<Point> Flatten(const Polygon& polygon) {
    std::vector<Point> points;
    for (const Ring& ring : polygon) {
        points.insert(points.end(), ring.begin(), ring.end());
    }
    return points;
}

// Indices in range, whole triangles; counter-clockwise ones where the coordinates are exact.
void CheckShape(const std::vector<Point>& points, const std::vector<std::uint32_t>& indices, bool exact) {
    if (indices.size() % 3 != 0) {
        std::abort();
    }
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        for (std::size_t k = t; k < t + 3; ++k) {
            if (indices[k] >= points.size()) {
                std::abort();
            }
        }
        if (exact) {
            const Point& a = points[indices[t]];
            const Point& b = points[indices[t + 1]];
            const Point& c = points[indices[t + 2]];
            if ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) <= 0) {
                std::abort();
            }
        }
    }
}

void FuzzArbitrary(Reader& in, std::uint8_t header) {
    const auto kind = static_cast<Coordinates>(header % 3);
    const int rings = 1 + (header / 3) % 8;
    Polygon polygon;
    for (int r = 0; r < rings; ++r) {
        std::uint8_t count = 0;
        if (!in.Read(count)) {
            break;
        }
        auto& ring = polygon.emplace_back();
        for (int k = 0; k < count; ++k) {
            double x, y;
            if (!ReadCoordinate(in, kind, x) || !ReadCoordinate(in, kind, y)) {
                break;
            }
            ring.push_back({x, y});
        }
    }
    CheckShape(Flatten(polygon), mapbox::earcut<std::uint32_t>(polygon), kind != Coordinates::Double);
}

// The primitive integer directions up to 3 per coordinate, in counter-clockwise order: no two share an
// angle.
const std::vector<std::array<int, 2>>& Directions() {
    static const std::vector<std::array<int, 2>> directions = [] {
        std::vector<std::array<int, 2>> all;
        for (int x = -3; x <= 3; ++x) {
            for (int y = -3; y <= 3; ++y) {
                if (std::gcd(x, y) == 1) {
                    all.push_back({x, y});
                }
            }
        }
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
            return std::atan2(a[1], a[0]) < std::atan2(b[1], b[0]);
        });
        return all;
    }();
    return directions;
}

// A ring through the origin's rays chosen by the input, at integer multiples of each direction that
// lie in [minLength, maxLength]; empty when the rays leave a gap of half a turn or more, as then the
// origin would not see the whole ring. Spikes run along the rays: outward ones end within maxSpike,
// inward ones stop at minSpike.
Ring StarRing(Reader& in, double minLength, double maxLength, double minSpike, double maxSpike) {
    const auto& directions = Directions();
    std::vector<std::array<int, 2>> chosen;
    for (std::size_t k = 0; k < directions.size(); k += 8) {
        const std::uint8_t mask = in.Byte();
        for (std::size_t b = 0; b < 8 && k + b < directions.size(); ++b) {
            if (mask >> b & 1) {
                chosen.push_back(directions[k + b]);
            }
        }
    }
    if (chosen.size() < 3) {
        return {};
    }
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        const auto& d = chosen[k];
        const auto& e = chosen[(k + 1) % chosen.size()];
        if (d[0] * e[1] - d[1] * e[0] <= 0) {
            return {}; // the turn from d to e is half a turn or more
        }
    }
    Ring ring;
    for (const auto& d : chosen) {
        const double length = std::hypot(d[0], d[1]);
        const int lo = static_cast<int>(std::ceil(minLength / length));
        const int hi = static_cast<int>(std::floor(maxLength / length));
        if (lo > hi) {
            return {};
        }
        const std::uint8_t shape = in.Byte();
        const int m = lo + shape % (hi - lo + 1);
        const Point v{double(d[0] * m), double(d[1] * m)};
        ring.push_back(v);
        switch (shape >> 5) {
        case 1: { // outward spike
            const int tip = m + 1 + (shape >> 3 & 3);
            if (tip * length <= maxSpike) {
                ring.push_back({double(d[0] * tip), double(d[1] * tip)});
                ring.push_back(v);
            }
            break;
        }
        case 2: { // inward spike
            const int tip = m - 1 - (shape >> 3 & 3);
            if (tip >= 1 && tip * length >= minSpike) {
                ring.push_back({double(d[0] * tip), double(d[1] * tip)});
                ring.push_back(v);
            }
            break;
        }
        case 3: // repeated point
            ring.push_back(v);
            break;
        default:
            break;
        }
    }
    // Midpoints of some edges, where they fall on the grid.
    const std::uint8_t midpoints = in.Byte();
    if (midpoints) {
        Ring withMidpoints;
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const Point& p = ring[k];
            const Point& q = ring[(k + 1) % ring.size()];
            withMidpoints.push_back(p);
            const double mx = (p[0] + q[0]) / 2, my = (p[1] + q[1]) / 2;
            if ((midpoints >> (k % 8) & 1) && mx == std::floor(mx) && my == std::floor(my) && p != q) {
                withMidpoints.push_back({mx, my});
            }
        }
        ring.swap(withMidpoints);
    }
    return ring;
}

// The distance from the origin to the nearest point of the ring's edges.
double Clearance(const Ring& ring) {
    double nearest = INFINITY;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const Point& p = ring[k];
        const Point& q = ring[(k + 1) % ring.size()];
        const double dx = q[0] - p[0], dy = q[1] - p[1];
        const double length2 = dx * dx + dy * dy;
        const double t = length2 > 0 ? std::clamp(-(p[0] * dx + p[1] * dy) / length2, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, std::hypot(p[0] + t * dx, p[1] + t * dy));
    }
    return nearest;
}

double Extent(const Ring& ring) {
    double extent = 0;
    for (const Point& p : ring) {
        extent = std::max(extent, std::hypot(p[0], p[1]));
    }
    return extent;
}

std::int64_t TwiceArea(const Ring& ring) {
    std::int64_t sum = 0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const Point& p = ring[k];
        const Point& q = ring[(k + 1) % ring.size()];
        sum += static_cast<std::int64_t>(p[0] * q[1] - q[0] * p[1]);
    }
    return sum;
}

// Sample points sit at x + 128/257 and y + 131/263 on the integer grid: with every coordinate below
// 128 in size, no line through two points of the input meets one, so each lies strictly inside or
// outside every triangle and every ring. The tests run exactly on coordinates scaled by 257 * 263.
constexpr std::int64_t kScaleX = 257, kScaleY = 263, kScale = kScaleX * kScaleY;

struct Sample {
    std::int64_t x, y; // scaled
};

std::int64_t Scaled(double v) {
    return static_cast<std::int64_t>(v) * kScale;
}

std::int64_t Orient(const Point& p, const Point& q, const Sample& s) {
    return (Scaled(q[0]) - Scaled(p[0])) * (s.y - Scaled(p[1])) -
           (Scaled(q[1]) - Scaled(p[1])) * (s.x - Scaled(p[0]));
}

bool InsideRings(const Polygon& polygon, const Sample& s) {
    bool inside = false;
    for (const Ring& ring : polygon) {
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const Point& p = ring[k];
            const Point& q = ring[(k + 1) % ring.size()];
            if ((Scaled(p[1]) > s.y) != (Scaled(q[1]) > s.y)) {
                // The edge crosses the sample's row; it is to the right when the sample lies on its left
                // for an upward edge (or right for a downward one).
                const std::int64_t o = Orient(p, q, s);
                if ((Scaled(q[1]) > Scaled(p[1])) == (o > 0)) {
                    inside = !inside;
                }
            }
        }
    }
    return inside;
}

void FuzzBuilt(Reader& in) {
    const std::uint8_t options = in.Byte();
    Polygon polygon;
    Ring outline = StarRing(in, 20, 100, 20, 120);
    if (outline.empty()) {
        return;
    }
    polygon.push_back(outline);
    if (options & 1) {
        // Within the outline's clearance, spikes included; the outline's inward spikes stop outside it.
        const double room = std::floor(Clearance(outline)) - 1;
        Ring hole = StarRing(in, 2, room - 8, 1, room);
        if (!hole.empty() && Extent(hole) < Clearance(outline)) {
            polygon.push_back(hole);
        }
    } else if (options & 8) {
        // Up to four holes around points on the axes, each within a circle clear of the others' and of
        // the outline.
        const double room = std::floor(Clearance(outline)) - 1;
        const double d = std::floor(room / 2);
        const double radius = std::min(room - d, d * std::sqrt(0.5)) - 1;
        const Point centers[] = {{d, 0}, {0, d}, {-d, 0}, {0, -d}};
        for (int h = 0; h <= (options >> 4) % 4; ++h) {
            Ring hole = StarRing(in, 1, radius - 2, 1, radius);
            if (hole.empty() || Extent(hole) >= radius + 1) {
                continue;
            }
            for (Point& p : hole) {
                p = {p[0] + centers[h][0], p[1] + centers[h][1]};
            }
            polygon.push_back(hole);
        }
    }
    for (std::size_t r = 0; r < polygon.size(); ++r) {
        Ring& ring = polygon[r];
        if (options >> (1 + r) & 1) {
            std::reverse(ring.begin(), ring.end());
        }
        std::rotate(ring.begin(), ring.begin() + in.Byte() % ring.size(), ring.end());
    }

    const std::vector<Point> points = Flatten(polygon);
    const std::vector<std::uint32_t> indices = mapbox::earcut<std::uint32_t>(polygon);
    CheckShape(points, indices, true);

    std::int64_t area = std::abs(TwiceArea(polygon[0]));
    for (std::size_t r = 1; r < polygon.size(); ++r) {
        area -= std::abs(TwiceArea(polygon[r]));
    }
    std::int64_t covered = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        covered += TwiceArea({points[indices[t]], points[indices[t + 1]], points[indices[t + 2]]});
    }
    if (covered != area) {
        std::abort();
    }

    double x0 = points[0][0], x1 = x0, y0 = points[0][1], y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]), y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
    }
    constexpr int kGrid = 24;
    for (int gx = 0; gx < kGrid; ++gx) {
        for (int gy = 0; gy < kGrid; ++gy) {
            const Sample s{Scaled(std::floor(x0 + (x1 - x0) * gx / kGrid)) + 128 * kScaleY,
                           Scaled(std::floor(y0 + (y1 - y0) * gy / kGrid)) + 131 * kScaleX};
            int cover = 0;
            for (std::size_t t = 0; t < indices.size(); t += 3) {
                const Point& a = points[indices[t]];
                const Point& b = points[indices[t + 1]];
                const Point& c = points[indices[t + 2]];
                cover += Orient(a, b, s) > 0 && Orient(b, c, s) > 0 && Orient(c, a, s) > 0;
            }
            if (cover != (InsideRings(polygon, s) ? 1 : 0)) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    std::uint8_t header = 0;
    if (!in.Read(header)) {
        return 0;
    }
    if (header >= 0xC0) {
        FuzzBuilt(in);
    } else {
        FuzzArbitrary(in, header);
    }
    return 0;
}
