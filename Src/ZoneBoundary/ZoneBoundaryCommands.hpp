#pragma once

#include "API/APITypes.h"
#include "Array.hpp"
#include "UniString.hpp"

namespace JSCommands {

// A wall near a zone while its zone text is written, in millimetres.
struct WallGeometry {
    API_Guid wall = APINULLGuid;
    API_Coord3D begin = {};
    API_Coord3D end = {};
    bool isExterior = false;
};

// The zone text of a zone element, and the walls along its outline.
class ZoneBoundaryCommands {
public:
    // The zone text without "reference"; empty when the outline cannot be read.
    static GS::UniString ExtractZoneBoundaryAsJSON(const API_Guid& zoneGuid);
    static GSErrCode GetZoneBoundaryWalls(const API_Guid& zoneGuid, GS::Array<API_Guid>& walls);
};

} // namespace JSCommands
