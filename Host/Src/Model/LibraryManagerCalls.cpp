#include "ACAPinc.h"
#include "Core/HostCalls.hpp"

GSErrCode ACAPI_LibraryManagement_GetLibraries(GS::Array<API_LibraryInfo>* libraries, Int32*) {
    if (libraries == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_LibraryManagement_GetLibraries"))
        return err;
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_LibraryManagement_CopyFilesIntoLibrary(const IO::Location&, const GS::Array<IO::Location>&,
                                                       bool) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_LibraryManagement_CopyFilesIntoLibrary"))
        return err;
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_LibraryManagement_OverwriteLibPart(bool) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_LibraryManagement_OverwriteLibPart"))
        return err;
    return APIERR_NOTSUPPORTED;
}

namespace ACAPI::Library {

namespace {
Error NotSupported() {
    return Error{APIERR_NOTSUPPORTED, GS::UniString("not supported yet")};
}
} // namespace

Result<IO::Location> Library::GetLocation() const {
    if (GSErrCode err = HostCalls::Enter("ACAPI::Library::Library::GetLocation"))
        return Result<IO::Location>::Err(Error{err, GS::UniString()});
    return Result<IO::Location>::Err(NotSupported());
}

Result<std::optional<Library>> LibraryManager::GetEmbeddedLibrary() const {
    if (GSErrCode err = HostCalls::Enter("ACAPI::Library::LibraryManager::GetEmbeddedLibrary"))
        return Result<std::optional<Library>>::Err(Error{err, GS::UniString()});
    return Result<std::optional<Library>>::Err(NotSupported());
}

Result<LibPart> LibraryManager::GetLibPartByName(const GS::UniString&) const {
    if (GSErrCode err = HostCalls::Enter("ACAPI::Library::LibraryManager::GetLibPartByName"))
        return Result<LibPart>::Err(Error{err, GS::UniString()});
    return Result<LibPart>::Err(NotSupported());
}

Result<Int32> LibraryManager::GetLibIndOfLibPart(const LibPart&) const {
    if (GSErrCode err = HostCalls::Enter("ACAPI::Library::LibraryManager::GetLibIndOfLibPart"))
        return Result<Int32>::Err(Error{err, GS::UniString()});
    return Result<Int32>::Err(NotSupported());
}

Result<LibraryManager> CreateLibraryManager(const API_Token&) {
    if (GSErrCode err = HostCalls::Enter("ACAPI::Library::CreateLibraryManager"))
        return Result<LibraryManager>::Err(Error{err, GS::UniString()});
    return Result<LibraryManager>::Ok(LibraryManager());
}

} // namespace ACAPI::Library
