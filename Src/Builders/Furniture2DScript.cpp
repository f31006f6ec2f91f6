#include "Builders/Furniture2DScript.hpp"

#include "Builders/FurnitureLibraryManager.hpp"

#include "UniString.hpp"

#include <cmath>
#include <cstdio>

namespace Tavro::Builders {

namespace {

constexpr std::size_t kLineBufferSize = 4096;
constexpr double kMinStepMm = 0.1;

bool IsFinite(const TavroPoint3D& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// The points a shape draws, without points that are not finite; empty for an unknown type.
GS::Array<TavroPoint3D> DrawnPoints(const FurnitureShape& shape) {
    GS::Array<TavroPoint3D> points;
    if (shape.type == "polyline")
        points = shape.points;
    else if (shape.type == "bezier_curve")
        FurnitureLibraryManager::TessellateShape(shape.points, points);
    GS::Array<TavroPoint3D> finite;
    for (const TavroPoint3D& point : points)
        if (IsFinite(point))
            finite.Push(point);
    return finite;
}

// The first point and each further one that lies more than the minimum step from the last kept.
GS::Array<TavroPoint3D> Thinned(const GS::Array<TavroPoint3D>& points) {
    GS::Array<TavroPoint3D> kept;
    for (const TavroPoint3D& point : points) {
        // The step is tested per axis, not as a distance: after (0, 0) the point (0.08, 0.08) is
        // dropped although it lies 0.113 mm away, while (0.11, 0) is kept. Because the comparison
        // is with the last kept point, a run of tiny steps adds up until one of them is kept.
        if (kept.IsEmpty() || std::fabs(point.x - kept.GetLast().x) > kMinStepMm ||
            std::fabs(point.y - kept.GetLast().y) > kMinStepMm)
            kept.Push(point);
    }
    return kept;
}

// Every stride-th point from the first, and the last one.
GS::Array<TavroPoint3D> EveryNth(const GS::Array<TavroPoint3D>& points, USize stride) {
    if (stride <= 1)
        return points;
    GS::Array<TavroPoint3D> kept;
    for (UIndex i = 0; i < points.GetSize(); i += stride)
        kept.Push(points[i]);
    if ((points.GetSize() - 1) % stride != 0)
        kept.Push(points.GetLast());
    return kept;
}

} // namespace

std::size_t FormatScriptEdge(char* buffer, std::size_t capacity, const char* command,
                             const TavroPoint3D& from, const TavroPoint3D& to) {
    if (capacity == 0)
        return 0;
    const int length = std::snprintf(buffer, capacity, "%s %.6f, %.6f, %.6f, %.6f%s", command,
                                     from.x / 1000.0, from.y / 1000.0, to.x / 1000.0, to.y / 1000.0, GS::EOL);
    // snprintf returns the length the whole text needs without its terminator, so a length equal
    // to capacity already means a cut line. Such a line is emptied instead of being passed on with
    // a shortened number.
    if (length < 0 || static_cast<std::size_t>(length) >= capacity) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<std::size_t>(length);
}

Furniture2DScript MakeFurniture2DScript(const GS::Array<FurnitureShape>& shapes) {
    Furniture2DScript script;
    std::vector<GS::Array<TavroPoint3D>> drawn;
    drawn.reserve(shapes.GetSize());
    for (const FurnitureShape& shape : shapes) {
        drawn.push_back(Thinned(DrawnPoints(shape)));
        script.givenPoints += drawn.back().GetSize() >= 2 ? drawn.back().GetSize() : 0;
    }
    const USize stride =
        (script.givenPoints + Furniture2DScript::MaxPoints - 1) / Furniture2DScript::MaxPoints;
    char buffer[kLineBufferSize];
    for (const GS::Array<TavroPoint3D>& shapePoints : drawn) {
        if (shapePoints.GetSize() < 2 || script.drawnPoints + 2 > Furniture2DScript::MaxPoints)
            continue;
        GS::Array<TavroPoint3D> points = EveryNth(shapePoints, stride);
        while (script.drawnPoints + points.GetSize() > Furniture2DScript::MaxPoints)
            points.Pop();
        script.drawnPoints += points.GetSize();
        for (UIndex i = 1; i < points.GetSize(); ++i) {
            const std::size_t lineLength =
                FormatScriptEdge(buffer, sizeof buffer, "LINE2", points[i - 1], points[i]);
            if (lineLength == 0)
                continue;
            std::string line(buffer, lineLength);
            const std::size_t hotlineLength =
                FormatScriptEdge(buffer, sizeof buffer, "HOTLINE2", points[i - 1], points[i]);
            if (hotlineLength == 0)
                continue;
            script.lines.push_back(std::move(line));
            script.lines.emplace_back(buffer, hotlineLength);
            ++script.edges;
        }
    }
    return script;
}

} // namespace Tavro::Builders
