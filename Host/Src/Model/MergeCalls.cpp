#include "ACAPinc.h"
#include "Core/HostCalls.hpp"

GSErrCode ACAPI_Element_Merge_Elements(const GS::Array<API_Guid>& /*elemGuids*/) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_Merge_Elements"))
        return err;
    return APIERR_NOTSUPPORTED;
}
