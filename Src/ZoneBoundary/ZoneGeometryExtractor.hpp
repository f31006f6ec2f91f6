#pragma once

#include "ZoneBoundary/ZoneText.hpp"

#include "API/APIElements.h"
#include "Array.hpp"

// Reads a zone's outline back from the host, in millimetres.
class ZoneGeometryExtractor {
public:
    // Appends the outline's vertices (without the closing one); false with the error text (logged)
    // when the outline cannot be read or has fewer than 3 vertices.
    static bool ExtractZoneBoundary(const API_Guid& zoneGuid,
                                    GS::Array<Tavro::ZoneBoundary::Point3D>& outline, GS::UniString& error);
    // The contour of the memo with the largest absolute area (the earlier of equal ones), as an
    // inclusive index range into its coordinates.
    static void FindLargestSubpolygon(const API_ElementMemo& memo, Int32& start, Int32& end);
};
