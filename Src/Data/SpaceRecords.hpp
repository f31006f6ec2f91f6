#pragma once

#include "Data/PlanRecords.hpp"

// One zone to create: a room of spaces.json or a unit of units.json.
struct TavroSpace {
    GS::UniString spaceTypeId; // for a unit "UNIT:" + unit id + ":" + story id
    GS::UniString unitId;
    TavroPoint3D labelPosition;
    TavroPolygon polygon;
    Int32 storyLevel = 0;
};

struct TavroSpaceData {
    GS::Array<TavroSpace> spaces;
    GS::Array<SpaceType> spaceTypes;
};
