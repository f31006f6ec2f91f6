#include "ZoneBoundary/ZoneBoundaryCommands.hpp"

#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"
#include "ZoneBoundary/WallBoundaryMatcher.hpp"
#include "ZoneBoundary/WallPropertyAnalyzer.hpp"
#include "ZoneBoundary/ZoneGeometryExtractor.hpp"

#include "ACAPinc.h"

#include <algorithm>
#include <vector>

namespace JSCommands {

namespace {

const char* const kTag = "ZoneBoundaryCommands";

constexpr double kSearchMargin = 5000.0; // mm

} // namespace

GS::UniString ZoneBoundaryCommands::ExtractZoneBoundaryAsJSON(const API_Guid& zoneGuid) {
    GS::Array<Tavro::ZoneBoundary::Point3D> outline;
    GS::UniString error;
    if (!ZoneGeometryExtractor::ExtractZoneBoundary(zoneGuid, outline, error)) {
        Logger::Error(kTag, error);
        return GS::UniString();
    }
    double minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
    for (const auto& vertex : outline) {
        minX = std::min(minX, vertex.x);
        maxX = std::max(maxX, vertex.x);
        minY = std::min(minY, vertex.y);
        maxY = std::max(maxY, vertex.y);
    }
    minX -= kSearchMargin;
    minY -= kSearchMargin;
    maxX += kSearchMargin;
    maxY += kSearchMargin;
    auto inBox = [&](double x, double y) { return x >= minX && x <= maxX && y >= minY && y <= maxY; };

    // The walls of the zone's story near the outline, as the wall matching takes them; an
    // unavailable list leaves every edge "simple".
    auto zone = ClearedRecord<API_Element>();
    zone.header.type.typeID = API_ZoneID;
    zone.header.guid = zoneGuid;
    if (const GSErrCode err = ACAPI_Element_Get(&zone); err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf(GS::UniString("Failed to get zone element: %d"), err));
        return GS::UniString();
    }
    std::vector<WallBoundaryMatcher::WallLine> lines;
    WallBoundaryMatcher::ReadWallLines(lines);
    std::vector<WallGeometry> walls;
    int exterior = 0;
    for (const auto& line : lines) {
        if (line.floorInd != zone.header.floorInd)
            continue;
        const bool overlaps = std::min(line.x0, line.x1) <= maxX && std::max(line.x0, line.x1) >= minX &&
                              std::min(line.y0, line.y1) <= maxY && std::max(line.y0, line.y1) >= minY;
        if (!inBox(line.x0, line.y0) && !inBox(line.x1, line.y1) && !overlaps)
            continue;
        WallGeometry wall;
        wall.wall = line.wall;
        wall.begin = {line.x0, line.y0, 0.0};
        wall.end = {line.x1, line.y1, 0.0};
        wall.isExterior = WallPropertyAnalyzer::IsExteriorWall(line.wall);
        exterior += wall.isExterior ? 1 : 0;
        walls.push_back(wall);
    }
    Logger::Info(kTag,
                 GS::UniString::Printf(GS::UniString("Selected %d walls total: %d exterior, %d interior"),
                                       static_cast<int>(walls.size()), exterior,
                                       static_cast<int>(walls.size()) - exterior));

    const std::vector<Tavro::ZoneBoundary::Point3D> vertices(outline.begin(), outline.end());
    std::vector<bool> outer(vertices.size(), false);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& a = vertices[i];
        const auto& b = vertices[(i + 1) % vertices.size()];
        // The first wall along the edge decides.
        for (const WallGeometry& wall : walls) {
            if (WallBoundaryMatcher::SegmentsMatch(wall.begin.x, wall.begin.y, wall.end.x, wall.end.y, a.x,
                                                   a.y, b.x, b.y, WallBoundaryMatcher::MatchTolerance)) {
                outer[i] = wall.isExterior;
                break;
            }
        }
    }
    std::string text;
    if (!Tavro::ZoneBoundary::WriteZoneText(vertices, outer, text)) {
        Logger::Error(kTag, "Zone outline has coordinates that are not finite");
        return GS::UniString();
    }
    return GS::UniString(text.c_str());
}

// Unlike the text above, which considers walls of every story, this covers only the zone's own
// story.
GSErrCode ZoneBoundaryCommands::GetZoneBoundaryWalls(const API_Guid& zoneGuid, GS::Array<API_Guid>& walls) {
    return WallBoundaryMatcher::FindMatchingWalls(zoneGuid, walls);
}

} // namespace JSCommands
