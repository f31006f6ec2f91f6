#pragma once

#include "API/APITypes.h"
#include "UniString.hpp"

// Finds the room around a clicked point.
class ZoneBoundaryUtils {
public:
    struct ZoneExtractionResult {
        bool success = false;
        GS::UniString zoneJson;     // the zone text, lengths in millimetres
        GS::UniString errorMessage; // why no room was found
        double referenceX = 0.0;    // the clicked point, millimetres
        double referenceY = 0.0;
    };

    // The room around the point (metres).
    static ZoneExtractionResult ExtractZoneDataAtPoint(const API_Coord& point);
};
