#pragma once

#include "Definitions.hpp"

// The release of the host application.
struct API_ServerApplicationInfo {
    Int32 mainVersion = 0;
    Int32 releaseVersion = 0;
    Int32 buildNum = 0;
};

// The host's release.
void ACAPI_GetReleaseNumber(API_ServerApplicationInfo* serverApplicationInfo);
