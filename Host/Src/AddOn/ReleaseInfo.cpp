/*
 * Reports a fixed host release, logging the call before it checks the pointer.
 */
#include "ACAPinc.h"
#include "Core/HostCalls.hpp"

// The stand-in plays release 29 of the host.
GSErrCode ACAPI_GetReleaseNumber(API_ServerApplicationInfo* serverApplicationInfo) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_GetReleaseNumber"))
        return err;
    if (serverApplicationInfo == nullptr)
        return APIERR_BADPARS;
    *serverApplicationInfo = API_ServerApplicationInfo();
    // The record was just reset, so fields not set here hold their defaults.
    serverApplicationInfo->mainVersion = 29;
    serverApplicationInfo->buildNum = 3000;
    return NoError;
}
