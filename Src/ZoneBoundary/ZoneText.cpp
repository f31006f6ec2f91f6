/*
 * Writes an outline by hand as one line of JSON, the closed ring first and then one segment per
 * edge.
 */
#include "ZoneBoundary/ZoneText.hpp"

#include <cmath>
#include <cstdio>

namespace Tavro::ZoneBoundary {

namespace {

void AppendNumber(std::string& text, double value) {
    char buffer[64];
    // Ten significant digits: 1234.5 stays "1234.5", 12345678901 becomes "1.23456789e+10".
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    text += buffer;
}

void AppendPoint(std::string& text, const Point3D& point) {
    text += '[';
    AppendNumber(text, point.x);
    text += ',';
    AppendNumber(text, point.y);
    text += ',';
    AppendNumber(text, point.z);
    text += ']';
}

} // namespace

bool WriteZoneText(const std::vector<Point3D>& outline, const std::vector<bool>& outer, std::string& text) {
    // Checked before anything is written, since "%.10g" would print nan or inf, which JSON cannot
    // hold.
    for (const Point3D& point : outline) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
            return false;
    }
    std::string out;
    out.reserve(2048);
    out += R"({"bounds":{"type":"polygon","polylines":[{"type":"polyline","points":[)";
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (i > 0)
            out += ',';
        AppendPoint(out, outline[i]);
    }
    // An empty outline has no first vertex to repeat, so "points" stays empty.
    if (!outline.empty()) {
        out += ',';
        AppendPoint(out, outline[0]);
    }
    out += R"(]}]},"adjacentSegments":[)";
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (i > 0)
            out += ',';
        // Edges past the end of a shorter outer count as "simple".
        out += i < outer.size() && outer[i] ? R"({"type":"outer")" : R"({"type":"simple")";
        out += R"(,"lineSegment":{"type":"line_segment","points":[)";
        AppendPoint(out, outline[i]);
        out += ',';
        // The modulo closes the ring: of 4 vertices, edge 3 runs from 3 to 0.
        AppendPoint(out, outline[(i + 1) % outline.size()]);
        out += "]}}";
    }
    out += "]}";
    text.swap(out);
    return true;
}

} // namespace Tavro::ZoneBoundary
