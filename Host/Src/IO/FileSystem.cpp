#include "Location.hpp"

#include "API/APIErrorCodes.h"
#include "Core/HostCalls.hpp"
#include "IO/TemporaryPlaces.hpp"
#include "IO/WriteFaults.hpp"
#include "Model/Journal.hpp"

#include <cerrno>
#include <sys/stat.h>

namespace IO {

GSErrCode FileSystem::CreateFolder(const Location& folder, AccessDeniedTreatment treatment) {
    static constexpr const char* kCall = "IO::FileSystem::CreateFolder";
    if (GSErrCode err = HostCalls::Enter(kCall))
        return err;
    std::string path = folder.ToDisplayText().ToCStr(0, MaxUSize, CC_UTF8).Get();
    if (path.empty())
        return APIERR_BADPARS;
    if (WriteFaults::Blocked(path))
        return Model::Journal::Refuse(kCall, APIERR_REFUSEDCMD, "access denied: " + path);
    if (mkdir(path.c_str(), 0777) == 0)
        return NoError;
    switch (errno) {
    case EEXIST:
        return APIERR_NAMEALREADYUSED;
    case EACCES:
    case EPERM:
        if (treatment == DontFailWhenAccessDenied)
            return NoError;
        return Model::Journal::Refuse(kCall, APIERR_REFUSEDCMD, "access denied: " + path);
    case ENOENT:
        return Model::Journal::Refuse(kCall, APIERR_BADPARS, "no folder above " + path);
    default:
        return Model::Journal::Refuse(kCall, APIERR_GENERAL, "cannot make the folder " + path);
    }
}

GSErrCode FileSystem::GetSpecialLocation(SpecialFolderID folderID, Location* location) {
    if (location == nullptr || folderID != TemporaryFolder)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("IO::FileSystem::GetSpecialLocation"))
        return err;
    std::string path = TemporaryPlaces::HostFolder();
    if (path.empty())
        return APIERR_GENERAL;
    *location = Location(GS::UniString(path.c_str(), CC_UTF8));
    return NoError;
}

} // namespace IO
