#include "ZoneBoundary/PolygonTriangulation.hpp"

#include "Core/Logger.hpp"

#include "UniString.hpp"

#include <mapbox/earcut.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <vector>

namespace {

constexpr const char* Tag = "PolygonTriangulation";

using Points = GS::Array<std::pair<double, double>>;

// One ring as earcut reads it: the points its indices name, read in place.
class RingView {
public:
    RingView(const GS::Array<int>& ring, const Points& points) : ring_(&ring), points_(&points) {}

    class Iterator {
    public:
        Iterator(const RingView& view, UIndex at) : view_(&view), at_(at) {}
        const std::pair<double, double>& operator*() const {
            return (*view_->points_)[static_cast<UIndex>((*view_->ring_)[at_])];
        }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        const RingView* view_;
        UIndex at_;
    };

    std::size_t size() const { return ring_->GetSize(); }
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, ring_->GetSize()); }

private:
    const GS::Array<int>* ring_;
    const Points* points_;
};

// True when every index of the ring names one of the points; else false with the ERROR line.
bool NamesPoints(const GS::Array<int>& ring, const Points& points) {
    for (int index : ring) {
        if (index < 0 || static_cast<UInt64>(index) >= points.GetSize()) {
            Logger::Error(Tag,
                          GS::UniString::Printf("Vertex index %d out of bounds (vertex count: %llu)", index,
                                                static_cast<unsigned long long>(points.GetSize())));
            return false;
        }
    }
    return true;
}

// Runs earcut on the rings (the polygon) whose corners, numbered ring after ring, corner(k) gives, and
// fills triangles with those corners.
template <typename Polygon, typename Corner>
bool Run(const Polygon& polygon, int n, Corner corner, GS::Array<int>& triangles) {
    std::vector<std::uint32_t> indices;
    const bool timed = Logger::IsEnabled(LogLevel::DEBUG);
    std::chrono::steady_clock::time_point start;
    double elapsedMs = 0;
    try {
        if (timed)
            start = std::chrono::steady_clock::now();
        indices = mapbox::earcut<std::uint32_t>(polygon);
        if (timed)
            elapsedMs = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                std::chrono::steady_clock::now() - start)
                                                .count()) /
                        1000000.0;
    } catch (const std::exception& e) {
        Logger::Error(Tag, GS::UniString::Printf("Earcut triangulation failed: %s", e.what()));
        return false;
    } catch (...) {
        Logger::Error(Tag, "Earcut triangulation failed with unknown exception");
        return false;
    }

    if (indices.empty()) {
        Logger::Error(Tag,
                      GS::UniString::Printf("Earcut returned empty result for polygon with %d vertices", n));
        return false;
    }
    if (indices.size() % 3 != 0) {
        Logger::Error(Tag, GS::UniString::Printf("Earcut returned %d indices (not divisible by 3)",
                                                 static_cast<int>(indices.size())));
        return false;
    }
    triangles.SetCapacity(static_cast<USize>(indices.size()));
    for (std::uint32_t index : indices) {
        if (index >= static_cast<std::uint32_t>(n)) {
            Logger::Error(Tag, GS::UniString::Printf("Earcut returned invalid index %u (face size: %llu)",
                                                     static_cast<unsigned>(index),
                                                     static_cast<unsigned long long>(n)));
            triangles.Clear();
            return false;
        }
        triangles.Push(corner(index));
    }
    if (timed)
        Logger::Debug(
            Tag, GS::UniString::Printf("Triangulated polygon with %d vertices into %d triangles (%.3f ms)", n,
                                       static_cast<int>(indices.size() / 3), elapsedMs));
    return true;
}

} // namespace

bool PolygonTriangulation::Triangulate(const GS::Array<int>& face, const Points& points,
                                       GS::Array<int>& triangles) {
    return Triangulate(face, GS::Array<GS::Array<int>>(), points, triangles);
}

bool PolygonTriangulation::Triangulate(const GS::Array<int>& face, const GS::Array<GS::Array<int>>& holes,
                                       const Points& points, GS::Array<int>& triangles) {
    triangles.Clear();
    if (face.GetSize() < 3) {
        Logger::Warning(Tag, GS::UniString::Printf("Polygon has only %d vertices (minimum 3 required)",
                                                   static_cast<int>(face.GetSize())));
        return false;
    }
    if (!NamesPoints(face, points))
        return false;
    if (holes.IsEmpty()) {
        if (face.GetSize() == 3) {
            triangles = face;
            return true;
        }
        const std::array<RingView, 1> polygon{RingView(face, points)};
        return Run(
            polygon, static_cast<int>(face.GetSize()), [&face](std::uint32_t k) { return face[k]; },
            triangles);
    }

    // Earcut numbers the corners of every ring in turn.
    std::vector<RingView> polygon;
    polygon.reserve(holes.GetSize() + 1);
    polygon.emplace_back(face, points);
    GS::Array<int> corners = face;
    for (const GS::Array<int>& hole : holes) {
        if (!NamesPoints(hole, points))
            return false;
        polygon.emplace_back(hole, points);
        corners.Append(hole);
    }
    return Run(
        polygon, static_cast<int>(corners.GetSize()), [&corners](std::uint32_t k) { return corners[k]; },
        triangles);
}
