/*
 * Turns a polygon, given as rings of indices into shared 2D points, into index triangles with
 * mapbox's earcut. The rings are flattened into one corner list, their coordinates are handed over
 * ring by ring, and the positions earcut returns are mapped back through that list to the caller's
 * point indices. A triangle without holes skips earcut. Failures are logged and reported only
 * through the return value, so callers must look at it before they use the triangles.
 */
#include "ZoneBoundary/PolygonTriangulation.hpp"

#include "Core/Logger.hpp"

#include "UniString.hpp"

#include <mapbox/earcut.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <vector>

namespace {

constexpr const char* Tag = "PolygonTriangulation";

using Ring = std::vector<std::pair<double, double>>;

// True when the index names one of the points; else false with the ERROR line.
bool NamesPoint(int index, const GS::Array<std::pair<double, double>>& points) {
    if (index >= 0 && static_cast<UInt64>(index) < points.GetSize())
        return true;
    Logger::Error(Tag, GS::UniString::Printf("Vertex index %d out of bounds (vertex count: %llu)", index,
                                             static_cast<unsigned long long>(points.GetSize())));
    return false;
}

} // namespace

bool PolygonTriangulation::Triangulate(const GS::Array<int>& face,
                                       const GS::Array<std::pair<double, double>>& points,
                                       GS::Array<GS::Array<int>>& triangles) {
    return Triangulate(face, GS::Array<GS::Array<int>>(), points, triangles);
}

bool PolygonTriangulation::Triangulate(const GS::Array<int>& face, const GS::Array<GS::Array<int>>& holes,
                                       const GS::Array<std::pair<double, double>>& points,
                                       GS::Array<GS::Array<int>>& triangles) {
    triangles.Clear();
    if (face.GetSize() < 3) {
        Logger::Warning(Tag, GS::UniString::Printf("Polygon has only %d vertices (minimum 3 required)",
                                                   static_cast<int>(face.GetSize())));
        return false;
    }
    // A triangle without holes is its own result and keeps the caller's winding; only its indices
    // need checking. With a hole, even three corners have to go through earcut.
    if (face.GetSize() == 3 && holes.IsEmpty()) {
        for (int index : face)
            if (!NamesPoint(index, points))
                return false;
        triangles.Push(face);
        return true;
    }

    // Earcut's indices count the corners of every ring in turn.
    std::vector<int> corners(face.begin(), face.end());
    // Ring 0 is the outline and the later rings are its holes, which is the order earcut expects.
    std::vector<Ring> polygon(1);
    polygon.front().reserve(face.GetSize());
    for (const GS::Array<int>& hole : holes) {
        polygon.emplace_back();
        corners.insert(corners.end(), hole.begin(), hole.end());
    }
    const int n = static_cast<int>(corners.size());
    std::size_t ringOf = 0;
    std::size_t ringEnd = face.GetSize();
    for (std::size_t c = 0; c < corners.size(); ++c) {
        // A loop and not a single test, because an empty hole ends where it starts. With a face of
        // 4 corners and holes of 0 and 3, corner 4 passes over ring 1 and lands in ring 2, which
        // ends at 7.
        while (c == ringEnd) {
            ++ringOf;
            ringEnd += holes[static_cast<UIndex>(ringOf - 1)].GetSize();
        }
        const int index = corners[c];
        if (!NamesPoint(index, points))
            return false;
        polygon[ringOf].push_back(points[static_cast<UIndex>(index)]);
    }

    std::vector<std::uint32_t> indices;
    double elapsedMs = 0;
    // Exceptions, such as a failed allocation inside earcut, stop here and become a false return.
    try {
        const auto start = std::chrono::steady_clock::now();
        indices = mapbox::earcut<std::uint32_t>(polygon);
        const auto end = std::chrono::steady_clock::now();
        elapsedMs =
            static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()) /
            1000000.0;
    } catch (const std::exception& e) {
        Logger::Error(Tag, GS::UniString::Printf("Earcut triangulation failed: %s", e.what()));
        return false;
    } catch (...) {
        Logger::Error(Tag, "Earcut triangulation failed with unknown exception");
        return false;
    }

    // Earcut does not throw on a degenerate outline, such as one with all corners on a line; it
    // returns no indices, so that case is caught here.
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

    const USize triangleCount = static_cast<USize>(indices.size() / 3);
    triangles.SetCapacity(std::max(triangleCount, triangles.GetSize()));
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        // All three positions are checked before the push, since they index corners directly. On
        // failure the triangles pushed so far stay in the array.
        for (std::size_t k = t; k < t + 3; ++k) {
            if (indices[k] >= static_cast<std::uint32_t>(n)) {
                Logger::Error(Tag, GS::UniString::Printf("Earcut returned invalid index %u (face size: %llu)",
                                                         static_cast<unsigned>(indices[k]),
                                                         static_cast<unsigned long long>(n)));
                return false;
            }
        }
        // Maps positions back to point indices: with face {7, 8, 9, 10} and hole {20, 21, 22},
        // earcut's 5 is corners[5], which is 21.
        triangles.Push({corners[indices[t]], corners[indices[t + 1]], corners[indices[t + 2]]});
    }

    Logger::Debug(Tag,
                  GS::UniString::Printf("Triangulated polygon with %d vertices into %d triangles (%.3f ms)",
                                        n, static_cast<int>(triangleCount), elapsedMs));
    return true;
}
