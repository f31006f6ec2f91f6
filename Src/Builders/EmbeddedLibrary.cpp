#include "Builders/EmbeddedLibrary.hpp"

namespace Tavro::Builders::EmbeddedLibrary {

namespace {

// The code of an error result; never 0.
GSErrCode CodeOf(const ACAPI::Error& error) {
    return error.kind != NoError ? error.kind : APIERR_GENERAL;
}

} // namespace

GSErrCode CopyIntoEmbeddedLibrary(const IO::Location& file) {
    const auto manager = ACAPI::Library::CreateLibraryManager(ACAPI_GetToken());
    if (manager.IsErr())
        return CodeOf(manager.UnwrapErr());
    const auto library = manager.Unwrap().GetEmbeddedLibrary();
    if (library.IsErr())
        return CodeOf(library.UnwrapErr());
    if (!library.Unwrap().has_value())
        return APIERR_NOTFOUND;
    const auto folder = library.Unwrap()->GetLocation();
    if (folder.IsErr())
        return CodeOf(folder.UnwrapErr());
    GS::Array<IO::Location> files;
    files.Push(file);
    return ACAPI_LibraryManagement_CopyFilesIntoLibrary(folder.Unwrap(), files, true);
}

Int32 FindLibraryIndexByName(const GS::UniString& name) {
    const auto manager = ACAPI::Library::CreateLibraryManager(ACAPI_GetToken());
    if (manager.IsErr())
        return 0;
    const auto part = manager.Unwrap().GetLibPartByName(name);
    if (part.IsErr())
        return 0;
    const auto index = manager.Unwrap().GetLibIndOfLibPart(part.Unwrap());
    if (index.IsErr() || index.Unwrap() <= 0)
        return 0;
    return index.Unwrap();
}

} // namespace Tavro::Builders::EmbeddedLibrary
