#pragma once

#include "ACAPinc.h"
#include "HashTable.hpp"

namespace Tavro::Builders {

// Elevation (mm) to story index: the floor an element of that elevation goes on.
using ElevationToFloorMap = GS::HashTable<double, short>;

// The lookup from an elevation to a floor, and the map of the project's existing stories.
class StoryMappingUtils {
public:
    // The floor of the nearest elevation of the map (scanned in ascending order, the lower one
    // wins a tie); 0 for an empty map. The index is used as it is, no offset is added.
    static short GetFloorIndexForElevation(double elevationMm, const ElevationToFloorMap& map);
    // The project's stories: each distinct level (mm) to its index, and the floor offset (1 when
    // the project skips the null floor).
    static GSErrCode BuildElevationToFloorMap(ElevationToFloorMap& map, short& floorOffset);
};

} // namespace Tavro::Builders
