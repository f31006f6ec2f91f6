/*
 * Answers where the add-on was loaded from: Path prefers the override to the loaded file, and
 * ACAPI_GetOwnLocation turns that UTF-8 path into a Location.
 */
#include "OwnLocation.hpp"

#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Model/Journal.hpp"

namespace OwnLocation {

namespace {
std::string loadedFile;
std::string overridePath;
} // namespace

void SetLoadedFile(const std::string& path) {
    loadedFile = path;
}
const std::string& LoadedFile() {
    return loadedFile;
}
// An empty path is the same as no override.
void SetOverride(const std::string& path) {
    overridePath = path;
}
void Reset() {
    overridePath.clear();
}
std::string Path() {
    return overridePath.empty() ? loadedFile : overridePath;
}

} // namespace OwnLocation

GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc) {
    // Tested before Enter, so a call with null is neither logged nor counted.
    if (ownFileLoc == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_GetOwnLocation"))
        return err;
    std::string path = OwnLocation::Path();
    if (path.empty())
        return Model::Journal::Refuse("ACAPI_GetOwnLocation", APIERR_GENERAL, "no add-on file is loaded");
    *ownFileLoc = IO::Location(GS::UniString(path.c_str(), CC_UTF8));
    return NoError;
}

API_Token ACAPI_GetToken() {
    // The return type carries no error, so a failure planned for this call does not change the
    // token.
    HostCalls::Enter("ACAPI_GetToken");
    return API_Token{1};
}
