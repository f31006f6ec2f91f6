#include "ACAPinc.h"
#include "Core/HostCalls.hpp"

GSErrCode ACAPI_Element_SolidLink_Create(const API_Guid& /*targetGuid*/, const API_Guid& /*operatorGuid*/,
                                         API_SolidOperationID /*operation*/, GSFlags /*linkFlags*/) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_SolidLink_Create"))
        return err;
    return APIERR_NOTSUPPORTED;
}
