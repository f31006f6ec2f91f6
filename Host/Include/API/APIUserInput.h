#pragma once

#include "API/APITypes.h"

// The point-input record: the prompt shown to the user, and the clicked point in metres.
struct API_GetPointType {
    char prompt[256] = {};
    API_Coord3D pos;
};

struct API_RubberLineInfo;
struct API_Get3DComponentType;
using RubberLineInfoProc = void(API_RubberLineInfo* info);
using Get3DComponentProc = void(API_Get3DComponentType* info);
