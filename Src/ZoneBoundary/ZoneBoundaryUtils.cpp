#include "ZoneBoundary/ZoneBoundaryUtils.hpp"

// The room search is not part of this build yet: every point answers that no room was found.
ZoneBoundaryUtils::ZoneExtractionResult ZoneBoundaryUtils::ExtractZoneDataAtPoint(const API_Coord& point) {
    ZoneExtractionResult result;
    result.errorMessage = GS::UniString("Room boundary detection is not available");
    result.referenceX = point.x * 1000.0;
    result.referenceY = point.y * 1000.0;
    return result;
}
