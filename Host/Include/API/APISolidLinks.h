#pragma once

// Solid element operations between elements: the operator's body is applied to the target's.

#include "API/APITypes.h"

// The operation of a solid link (four-character codes).
enum API_SolidOperationID : UInt32 {
    APISolid_Substract = 0x53535542,  // 'SSUB': the operator's body is cut from the target
    APISolid_SubstUp = 0x53535555,    // 'SSUU'
    APISolid_SubstDown = 0x53535544,  // 'SSUD'
    APISolid_Intersect = 0x53494E54,  // 'SINT'
    APISolid_Add = 0x53414444,        // 'SADD'
};

// Links the target to the operator with the operation; inside an undoable command only.
// APIERR_LINKEXIST when the two are already linked that way.
GSErrCode ACAPI_Element_SolidLink_Create(API_Guid guid_Target, API_Guid guid_Operator,
                                         API_SolidOperationID operation, GSFlags linkFlags);
