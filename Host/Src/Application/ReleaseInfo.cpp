#include "ReleaseInfo.hpp"

#include "ACAPinc.h"
#include "Core/HostCalls.hpp"

namespace ReleaseInfo {

namespace {

API_ServerApplicationInfo Default() {
    API_ServerApplicationInfo info;
    info.mainVersion = 29;
    info.releaseVersion = 0;
    info.buildNum = 3000;
    return info;
}

} // namespace

API_ServerApplicationInfo& Current() {
    static auto* info = new API_ServerApplicationInfo(Default());
    return *info;
}

void Reset() {
    Current() = Default();
}

} // namespace ReleaseInfo

// The call answers no code: an injected fault throws, as a failing host call without one would.
void ACAPI_GetReleaseNumber(API_ServerApplicationInfo* serverApplicationInfo) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_GetReleaseNumber"))
        throw GS::GSException(GS::UniString::Printf(GS::UniString("%s failed (error %d)"),
                                                    "ACAPI_GetReleaseNumber", err));
    if (serverApplicationInfo != nullptr)
        *serverApplicationInfo = ReleaseInfo::Current();
}
