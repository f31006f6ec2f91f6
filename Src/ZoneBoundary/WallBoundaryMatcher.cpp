#include "ZoneBoundary/WallBoundaryMatcher.hpp"

#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"
#include "ZoneBoundary/WallRecords.hpp"
#include "ZoneBoundary/ZoneGeometryExtractor.hpp"

#include "ACAPinc.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kTag = "WallBoundaryMatcher";

constexpr double kPi = 3.141592653589793;
constexpr GSErrCode kOutlineUnreadable = static_cast<GSErrCode>(0x81060068);

double Distance(double ax, double ay, double bx, double by) {
    return std::hypot(bx - ax, by - ay);
}

} // namespace

GSErrCode WallBoundaryMatcher::ReadWallLines(std::vector<WallLine>& lines) {
    std::vector<API_WallType> walls;
    // Walls read before an error are still added to lines; the code is returned afterwards, and
    // FindMatchingWalls stops on it.
    const GSErrCode err = Tavro::ZoneBoundary::ReadAllWalls(walls);
    for (const API_WallType& wall : walls)
        lines.push_back({wall.head.guid, wall.head.floorInd, wall.begC.x * 1000.0, wall.begC.y * 1000.0,
                         wall.endC.x * 1000.0, wall.endC.y * 1000.0});
    return err;
}

GSErrCode WallBoundaryMatcher::FindMatchingWalls(const API_Guid& zoneGuid, GS::Array<API_Guid>& walls) {
    GS::Array<Tavro::ZoneBoundary::Point3D> outline;
    GS::UniString error;
    if (!ZoneGeometryExtractor::ExtractZoneBoundary(zoneGuid, outline, error)) {
        Logger::Error(kTag, GS::UniString("Error extracting zone boundary: ") + error);
        return kOutlineUnreadable;
    }
    Logger::Info(kTag,
                 GS::UniString::Printf(GS::UniString("Matching walls to zone boundary with %d vertices"),
                                       static_cast<int>(outline.GetSize())));
    auto zone = ClearedRecord<API_Element>();
    zone.header.type.typeID = API_ZoneID;
    zone.header.guid = zoneGuid;
    GSErrCode err = ACAPI_Element_Get(&zone);
    if (err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf(GS::UniString("Failed to get zone element: %d"), err));
        return err;
    }
    std::vector<WallLine> lines;
    err = ReadWallLines(lines);
    if (err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf(GS::UniString("Failed to get wall list: %d"), err));
        return err;
    }
    Logger::Debug(kTag, GS::UniString::Printf(GS::UniString("Found %d walls to check"),
                                              static_cast<int>(lines.size())));
    int matched = 0;
    const USize n = outline.GetSize();
    for (USize i = 0; i < n; ++i) {
        const auto& a = outline[i];
        const auto& b = outline[(i + 1) % n];
        for (const WallLine& line : lines) {
            if (line.floorInd != zone.header.floorInd)
                continue;
            if (SegmentsMatch(line.x0, line.y0, line.x1, line.y1, a.x, a.y, b.x, b.y, MatchTolerance) &&
                !walls.Contains(line.wall)) {
                walls.Push(line.wall);
                ++matched;
                Logger::Debug(kTag, "Matched wall to boundary segment");
            }
        }
    }
    Logger::Info(kTag,
                 GS::UniString::Printf(GS::UniString("Found %d walls matching zone boundary"), matched));
    return NoError;
}

// Accepts segments whose ends coincide in either direction; failing that, they must be nearly
// parallel, lie on one line and overlap. The first way is the only one open to segments shorter
// than 1 mm.
bool WallBoundaryMatcher::SegmentsMatch(double wallX0, double wallY0, double wallX1, double wallY1,
                                        double edgeX0, double edgeY0, double edgeX1, double edgeY1,
                                        double tolerance) {
    if (Distance(wallX0, wallY0, edgeX0, edgeY0) < tolerance &&
        Distance(wallX1, wallY1, edgeX1, edgeY1) < tolerance)
        return true;
    if (Distance(wallX0, wallY0, edgeX1, edgeY1) < tolerance &&
        Distance(wallX1, wallY1, edgeX0, edgeY0) < tolerance)
        return true;
    const double wallLength = Distance(wallX0, wallY0, wallX1, wallY1);
    const double edgeLength = Distance(edgeX0, edgeY0, edgeX1, edgeY1);
    // The direction of so short a segment is unreliable, and a zero length would divide by zero
    // below.
    if (wallLength < 1.0 || edgeLength < 1.0)
        return false;
    const double wx = (wallX1 - wallX0) / wallLength, wy = (wallY1 - wallY0) / wallLength;
    const double ex = (edgeX1 - edgeX0) / edgeLength, ey = (edgeY1 - edgeY0) / edgeLength;
    // The absolute value makes opposite directions count as parallel. The cap at 1.0 stops
    // rounding from giving acos an argument above 1, whose NaN would pass the angle test.
    const double angle = std::acos(std::min(std::fabs(wx * ex + wy * ey), 1.0)) * 180.0 / kPi;
    if (angle >= 5.0)
        return false;
    // Distance from the endless line through the wall: for a wall from (0, 0) to (1000, 0), the
    // point (300, 40) is 40 off.
    auto offLine = [&](double x, double y) { return std::fabs((x - wallX0) * wy - (y - wallY0) * wx); };
    // Both ends are tested because the angle alone allows drift: at 4 degrees, an edge of 5000 mm
    // that starts on the line ends about 349 mm away from it.
    if (offLine(edgeX0, edgeY0) > tolerance || offLine(edgeX1, edgeY1) > tolerance)
        return false;
    // The edge's ends as distances along the wall from its start. Their span must meet 0 ..
    // wallLength within the tolerance: a wall of 1000 and an edge from 1200 to 1500 match only
    // with a tolerance of at least 200.
    const double p0 = (edgeX0 - wallX0) * wx + (edgeY0 - wallY0) * wy;
    const double p1 = (edgeX1 - wallX0) * wx + (edgeY1 - wallY0) * wy;
    const double lo = std::min(p0, p1), hi = std::max(p0, p1);
    return std::min(hi, wallLength) + tolerance >= std::max(lo, 0.0);
}
