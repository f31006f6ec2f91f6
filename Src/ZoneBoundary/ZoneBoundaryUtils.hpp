#pragma once

#include "API/APITypes.h"
#include "UniString.hpp"

// Finds the room around a clicked point: through a temporary zone that the host detects, or else
// through the graph of the story's walls.
class ZoneBoundaryUtils {
public:
    struct ZoneExtractionResult {
        bool success = false;
        GS::UniString zoneJson;     // the zone text with its "reference", lengths in millimetres
        GS::UniString errorMessage; // why no room was found
        double referenceX = 0.0;    // the clicked point, millimetres; 0 on a failure
        double referenceY = 0.0;
    };

    // The room around the point (metres). On success the point also goes to the plan import's
    // reference-point cache.
    static ZoneExtractionResult ExtractZoneDataAtPoint(const API_Coord& point);
};
