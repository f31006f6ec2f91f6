/*
 * Computes the size of a furniture template and samples its Bezier curves. The size is taken from
 * the points as given, control points included, whereas the 2D script draws the sampled curve, so
 * a curved outline can end up smaller than the computed size.
 */
#include "Builders/FurnitureLibraryManager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavro::Builders {

namespace {

constexpr double kDefaultExtentMm = 100.0;
constexpr double kSameControlPointMm = 0.1;
constexpr int kBezierSamples = 9;

TavroPoint3D BezierPoint(const GS::Array<TavroPoint3D>& p, double t) {
    const double u = 1.0 - t;
    // Every count other than 3 is read as four control points, so callers must pass exactly 3 or
    // 4.
    if (p.GetSize() == 3)
        return TavroPoint3D{u * u * p[0].x + 2 * u * t * p[1].x + t * t * p[2].x,
                            u * u * p[0].y + 2 * u * t * p[1].y + t * t * p[2].y, 0.0};
    return TavroPoint3D{
        u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
        u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y, 0.0};
}

bool AllNearFirst(const GS::Array<TavroPoint3D>& points) {
    return std::all_of(points.begin(), points.end(), [&](const TavroPoint3D& point) {
        return std::fabs(point.x - points[0].x) <= kSameControlPointMm &&
               std::fabs(point.y - points[0].y) <= kSameControlPointMm;
    });
}

} // namespace

void FurnitureLibraryManager::ComputeTemplateSize(const GS::Array<FurnitureShape>& shapes, double& width,
                                                  double& depth) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    for (const FurnitureShape& shape : shapes) {
        for (const TavroPoint3D& point : shape.points) {
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                continue;
            minX = std::min(minX, point.x);
            maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
    }
    // Without a finite point the difference is minus infinity, and a flat shape gives 0; both take
    // the default. Each axis decides for itself: (0, 0) and (500, 0) give a width of 500 and a
    // depth of 100.
    width = maxX - minX > 0.0 && std::isfinite(maxX - minX) ? maxX - minX : kDefaultExtentMm;
    depth = maxY - minY > 0.0 && std::isfinite(maxY - minY) ? maxY - minY : kDefaultExtentMm;
}

void FurnitureLibraryManager::TessellateShape(const GS::Array<TavroPoint3D>& points,
                                              GS::Array<TavroPoint3D>& result) {
    // Clearing first means that result must not be the same array as points.
    result.Clear();
    const USize n = points.GetSize();
    if (n == 0)
        return;
    // Points that all coincide collapse to one, which yields no edge in the script.
    if (n == 1 || AllNearFirst(points)) {
        result.Push(points[0]);
        return;
    }
    // Two points, or five and more, are passed on unchanged and so drawn as a polyline.
    if (n != 3 && n != 4) {
        result = points;
        return;
    }
    // Nine samples in steps of 1/8 include both ends of the curve. With (0, 0), (100, 200) and
    // (200, 0), sample 4 has t = 0.5 and gives (100, 100).
    for (int i = 0; i < kBezierSamples; ++i)
        result.Push(BezierPoint(points, i * (1.0 / (kBezierSamples - 1))));
}

} // namespace Tavro::Builders
