#include "ZoneBoundary/PolygonTriangulation.hpp"

#include "Core/Logger.hpp"

#include "UniString.hpp"

#include <mapbox/earcut.hpp>

#include <chrono>
#include <cstdint>
#include <exception>
#include <vector>

namespace {

constexpr const char* Tag = "PolygonTriangulation";

using Points = GS::Array<std::pair<double, double>>;

// Walks a view from its first element to its last, as earcut reads rings and their points.
template <typename View> class IndexIterator {
public:
    IndexIterator(const View& view, UIndex at) : view_(&view), at_(at) {}
    decltype(auto) operator*() const { return (*view_)[at_]; }
    IndexIterator& operator++() {
        ++at_;
        return *this;
    }
    bool operator!=(const IndexIterator& other) const { return at_ != other.at_; }

private:
    const View* view_;
    UIndex at_;
};

// One ring as earcut reads it: the points its indices name, read in place.
class RingView {
public:
    RingView(const GS::Array<int>& ring, const Points& points) : ring_(&ring), points_(&points) {}

    std::size_t size() const { return ring_->GetSize(); }
    const std::pair<double, double>& operator[](UIndex k) const {
        return (*points_)[static_cast<UIndex>((*ring_)[k])];
    }
    IndexIterator<RingView> begin() const { return {*this, 0}; }
    IndexIterator<RingView> end() const { return {*this, static_cast<UIndex>(size())}; }

private:
    const GS::Array<int>* ring_;
    const Points* points_;
};

// The face and its holes as earcut reads them, each ring viewed as it is asked for.
class RingsView {
public:
    RingsView(const GS::Array<int>& face, const GS::Array<GS::Array<int>>& holes, const Points& points)
        : face_(&face), holes_(&holes), points_(&points) {}

    std::size_t size() const { return holes_->GetSize() + 1; }
    RingView operator[](UIndex r) const { return RingView(r == 0 ? *face_ : (*holes_)[r - 1], *points_); }
    IndexIterator<RingsView> begin() const { return {*this, 0}; }
    IndexIterator<RingsView> end() const { return {*this, static_cast<UIndex>(size())}; }

private:
    const GS::Array<int>* face_;
    const GS::Array<GS::Array<int>>* holes_;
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

// Runs earcut on the rings (the polygon) whose n corners, numbered ring after ring, corners holds, and
// fills triangles with those corners.
template <typename Polygon>
bool Run(const Polygon& polygon, const int* corners, int n, GS::Array<int>& triangles) {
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
    triangles.SetSize(static_cast<USize>(indices.size()));
    auto out = triangles.begin();
    for (std::uint32_t index : indices) {
        if (index >= static_cast<std::uint32_t>(n)) {
            Logger::Error(Tag, GS::UniString::Printf("Earcut returned invalid index %u (face size: %llu)",
                                                     static_cast<unsigned>(index),
                                                     static_cast<unsigned long long>(n)));
            triangles.Clear();
            return false;
        }
        *out++ = corners[index];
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
        return Run(RingsView(face, holes, points), &*face.begin(), static_cast<int>(face.GetSize()),
                   triangles);
    }

    // Earcut numbers the corners of every ring in turn.
    std::size_t n = face.GetSize();
    for (const GS::Array<int>& hole : holes) {
        if (!NamesPoints(hole, points))
            return false;
        n += hole.GetSize();
    }
    std::vector<int> corners;
    corners.reserve(n);
    corners.insert(corners.end(), face.begin(), face.end());
    for (const GS::Array<int>& hole : holes)
        corners.insert(corners.end(), hole.begin(), hole.end());
    return Run(RingsView(face, holes, points), corners.data(), static_cast<int>(n), triangles);
}
