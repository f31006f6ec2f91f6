#pragma once

// Solid element operations between elements: the operator's body is applied to the target's.

#include "API/APITypes.h"

// The operation of a solid link (four-character codes).
enum API_SolidOperationID : UInt32 {
    APISolid_Subtraction = 0x53535542,  // 'SSUB': the operator's body is cut from the target
    APISolid_Intersection = 0x53494E54, // 'SINT'
    APISolid_Union = 0x53554E49,        // 'SUNI'
};

// Links the target to the operator with the operation; inside an undoable command only.
// APIERR_LINKEXIST when the two are already linked that way.
GSErrCode ACAPI_Element_SolidLink_Create(const API_Guid& targetGuid, const API_Guid& operatorGuid,
                                         API_SolidOperationID operation, GSFlags linkFlags);
