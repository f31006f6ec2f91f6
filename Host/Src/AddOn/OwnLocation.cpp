#include "ACAPinc.h"
#include "Core/HostCalls.hpp"

GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc) {
    if (ownFileLoc == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_GetOwnLocation"))
        return err;
    return APIERR_NOTSUPPORTED;
}

API_Token ACAPI_GetToken() {
    HostCalls::Enter("ACAPI_GetToken");
    return API_Token{1};
}
