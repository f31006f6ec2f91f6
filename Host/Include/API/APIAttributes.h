#pragma once

#include "API/APITypes.h"

// Attribute types; each has its own table, indexed from 1.
enum API_AttrTypeID : Int32 {
    API_ZombieAttrID = 0,
    API_LayerID = 1,
    API_LinetypeID = 2,
    API_FilltypeID = 3,
    API_CompWallID = 4,
    API_MaterialID = 5,
    API_CityID = 6,
    API_LayerCombID = 7,
    API_ZoneCatID = 8,
    API_ProfileID = 9,
    API_PenTableID = 10,
    API_MEPSystemID = 11,
    API_BuildingMaterialID = 12,
};

// The attribute records and calls are added with the attribute tables.
