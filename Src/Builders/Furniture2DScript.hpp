#pragma once

#include "Data/PlanRecords.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace Tavro::Builders {

// The 2D script of a furniture part: for every edge of its shapes a LINE2 and a HOTLINE2 line,
// in metres. Polylines are drawn as given, Bezier curves sampled, other shapes skipped; points
// that are not finite are left out and a point within 0.1 mm of the last kept one is dropped.
// The outline is closed only when the data closes it. One part draws at most MaxPoints points:
// beyond that every shape is thinned evenly (its first and last point kept), and what still
// exceeds the bound is cut off.
struct Furniture2DScript {
    static constexpr USize MaxPoints = 4096;

    std::vector<std::string> lines; // each ends with the host's line end
    int edges = 0;
    USize givenPoints = 0; // the points the shapes would draw without the bound
    USize drawnPoints = 0;

    bool Reduced() const { return drawnPoints < givenPoints; }
};

Furniture2DScript MakeFurniture2DScript(const GS::Array<FurnitureShape>& shapes);

// Formats "<command> x1, y1, x2, y2<end of line>" (millimetres written as metres) into the
// buffer; the length written, always below capacity, 0 when nothing fits.
std::size_t FormatScriptEdge(char* buffer, std::size_t capacity, const char* command,
                             const TavroPoint3D& from, const TavroPoint3D& to);

} // namespace Tavro::Builders
