#pragma once

#include "API/APITypes.h"

// Library part types.
enum API_LibTypeID : Int32 {
    APILib_SpecID = 0,
    APILib_WindowID = 2,
    APILib_DoorID = 3,
    APILib_ObjectID = 4,
    APILib_LampID = 5,
};

// The library part records and calls are added with the library.
