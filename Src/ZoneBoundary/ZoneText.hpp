#pragma once

#include "UniString.hpp"

#include <string>
#include <vector>

namespace Tavro::ZoneBoundary {

// One outline vertex in millimetres; z is always 0.
struct Point3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The zone text of an outline: "bounds" (the ring, closed by its first vertex again) and
// "adjacentSegments" (edge k from vertex k to the next, "outer" where outer[k] is set), compact,
// every number in "%.10g". False, and no text, when a coordinate is not finite.
bool WriteZoneText(const std::vector<Point3D>& outline, const std::vector<bool>& outer, std::string& text);

} // namespace Tavro::ZoneBoundary
