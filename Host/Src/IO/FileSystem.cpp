#include "Location.hpp"

#include "API/APIErrorCodes.h"
#include "Core/HostCalls.hpp"

namespace IO {

GSErrCode FileSystem::CreateFolder(const Location&, AccessDeniedTreatment) {
    if (GSErrCode err = HostCalls::Enter("IO::FileSystem::CreateFolder"))
        return err;
    return APIERR_NOTSUPPORTED;
}

GSErrCode FileSystem::GetSpecialLocation(SpecialFolderID, Location*) {
    if (GSErrCode err = HostCalls::Enter("IO::FileSystem::GetSpecialLocation"))
        return err;
    return APIERR_NOTSUPPORTED;
}

} // namespace IO
