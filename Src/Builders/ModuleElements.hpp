#pragma once

#include "Builders/DoorBuilder.hpp"
#include "Data/BuildingRecords.hpp"
#include "Data/SpaceRecords.hpp"

#include "ACAPinc.h"
#include "Location.hpp"

namespace Tavro::Builders {

// A unit wall in the unit's own frame (mm).
struct LocalWallData {
    TavroPoint3D begin;
    TavroPoint3D end;
    double thickness = 0.0;
    double height = 0.0;
};

// A door in the unit's own frame: position in metres, direction of unit length or 0, 0.
struct LocalDoorData {
    GS::UniString id;
    API_Coord position{0.0, 0.0};
    API_Coord direction{0.0, 0.0};
    bool hasDirection = false;
    bool isFlipped = false;
    GS::UniString definitionId;
    double scale = 1.0;
};

// A zone in the unit's own frame (mm). fromSpaceType: name and category came from a space type,
// not from the unit's own space.
struct LocalZoneData {
    TavroPolygon polygon;
    TavroPoint3D labelPosition;
    GS::UniString name;
    GS::UniString category;
    bool fromSpaceType = false;
};

// A furniture object with its location and direction in the unit's own frame.
using LocalFurnitureData = FurnitureObject;

// One template group while its module is prepared: the temporary elements made for it, heads
// (type and GUID only) and GUIDs in creation order.
struct TemplateElements {
    GS::UniString templateName;
    GS::Array<API_Elem_Head> elementHeads;
    GS::Array<API_Guid> elementGuids;
    IO::Location moduleFile;
    GS::Array<const TavroUnit*> units;
    bool saved = false;
};

// Brings one unit's walls, doors, zones and furniture from building coordinates into the unit's
// own frame and makes them as temporary elements on floor 0, inside the caller's undoable command.
class ModuleElements {
public:
    // The inverse of the affine transform (the 3 x 3 part and the translation); the fourth row is
    // 0, 0, 0, 1. A singular transform gives APIERR_BADPARS, a WARNING, and the identity.
    static GSErrCode InvertTransform(const TavroTransform& transform, TavroTransform& inverse);

    static void CollectLocalUnitWalls(const TavroUnit& unit, const TavroTransform& inverse,
                                      double storyHeightMm, GS::Array<LocalWallData>& walls);
    static void CollectLocalDoors(const GS::UniString& unitId, const GS::Array<Transition>& transitions,
                                  const TavroTransform& inverse, GS::Array<LocalDoorData>& doors);
    static void CollectLocalZones(const GS::UniString& unitId, const TavroTransform& inverse,
                                  const TavroSpaceData& spaceData, GS::Array<LocalZoneData>& zones);
    // Only the first unit of the group is used; its objects are flipped when its transform mirrors.
    static void CollectLocalFurniture(const GS::Array<const TavroUnit*>& units,
                                      const GS::Array<FurnitureObject>& objects,
                                      GS::Array<LocalFurnitureData>& furniture);

    // 0, or APIERR_BADPARS when the unit has no unit walls (then nothing is made). Every element
    // failure is logged and counted and the next element is made.
    static GSErrCode CreateTempElementsForTemplate(const TavroUnit& unit, const TavroTransform& inverse,
                                                   double storyHeightMm,
                                                   const GS::Array<Transition>& transitions,
                                                   TemplateElements& record, const TavroSpaceData* spaceData,
                                                   const GS::Array<FurnitureObject>* furnitureObjects,
                                                   const GS::Array<FurnitureTemplate>* furnitureTemplates);
};

} // namespace Tavro::Builders
