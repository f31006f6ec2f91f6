#pragma once

#include "API/APITypes.h"
#include "UniString.hpp"

// Finds the room around a point from the walls of the current story and writes its zone text;
// changes nothing in the model.
class WallBasedBoundaryDetector {
public:
    // True when a zone text (without "reference") was written.
    static bool DetectBoundaryAtPoint(const API_Coord& point, GS::UniString& zoneText);
};
