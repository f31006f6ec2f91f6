#pragma once

#include "Data/GeometryRecords.hpp"

#include "ACAPinc.h"

namespace Tavro::Builders {

// Creates walls from segments in millimetres.
class WallBuilder {
public:
    // Wall kinds: 0 module wall (always the add-on's material, no mapping asked), 1 story wall,
    // 2 unit wall, 3 facade wall; any other is a unit wall.
    // A height of 0 or less gives 3 m; a layer of APIInvalidAttributeIndex keeps the defaults'
    // layer. The GUID is written only on success.
    static GSErrCode CreateWall(const TavroPoint3D& begin, const TavroPoint3D& end, double thicknessMm,
                                short floor, double baseOffset, API_Guid& wallGuid, double heightMm,
                                API_AttributeIndex layer, bool setExterior, Int32 wallType);

    // The unit walls of a plan's wall-guide graph. Returns 0 when a wall was created, else the
    // code of the last refused creation, or 0 when the host refused none. failedWalls counts every
    // simple guide that made no wall: refused by the host, or of a width of 0 or less.
    static GSErrCode CreateWallsFromPlan(const WallGuides& guides, short floor,
                                         GS::Array<API_Guid>& createdWalls, bool skipStoryPlanWalls,
                                         Int32& failedWalls);
};

} // namespace Tavro::Builders
