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

// Asks the user to click a point; APIERR_CANCEL when the user cancels.
GSErrCode ACAPI_UserInput_GetPoint(API_GetPointType* pointInfo,
                                   RubberLineInfoProc* rubberLineInfoProc = nullptr,
                                   Get3DComponentProc* get3DComponentProc = nullptr);
