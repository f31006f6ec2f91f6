#pragma once

#include "API/APIServerInfo.h"

// The release the host reports.
namespace ReleaseInfo {

API_ServerApplicationInfo& Current();
void Reset();

} // namespace ReleaseInfo
