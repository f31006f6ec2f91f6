#include "Builders/EmbeddedLibrary.hpp"

namespace Tavro::Builders::EmbeddedLibrary {

namespace {

// A failed outcome never carries NoError: code 0 becomes APIERR_GENERAL, so a caller that looks
// only at the code still sees the failure.
Outcome Failed(Step step, GSErrCode code) {
    return Outcome{step, code != NoError ? code : APIERR_GENERAL, GS::UniString()};
}

Outcome Refused(Step step, const ACAPI::Error& error) {
    Outcome outcome = Failed(step, error.kind);
    outcome.hostText = error.text;
    return outcome;
}

} // namespace

PartFile PartFileBesideAddOn(const GS::UniString& fileName) {
    PartFile part;
    GSErrCode err = ACAPI_GetOwnLocation(&part.folder);
    if (err != NoError) {
        part.outcome = Failed(Step::OwnLocation, err);
        return part;
    }
    err = part.folder.DeleteLastLocalName();
    if (err != NoError) {
        part.outcome = Failed(Step::OwnFolder, err);
        return part;
    }
    part.file = part.folder;
    err = part.file.AppendToLocal(IO::Name(GS::UniString("gsm")));
    if (err == NoError)
        err = part.file.AppendToLocal(IO::Name(fileName));
    if (err != NoError)
        part.outcome = Failed(Step::PartFile, err);
    return part;
}

Outcome CopyIntoEmbeddedLibrary(const IO::Location& file) {
    const auto manager = ACAPI::Library::CreateLibraryManager(ACAPI_GetToken());
    if (manager.IsErr())
        return Refused(Step::LibraryManager, manager.UnwrapErr());
    const auto library = manager.Unwrap().GetEmbeddedLibrary();
    if (library.IsErr())
        return Refused(Step::EmbeddedLibrary, library.UnwrapErr());
    if (!library.Unwrap().has_value())
        return Failed(Step::NoEmbeddedLibrary, APIERR_BADPARS);
    const auto folder = library.Unwrap()->GetLocation();
    if (folder.IsErr())
        return Refused(Step::LibraryFolder, folder.UnwrapErr());
    GS::Array<IO::Location> files;
    files.Push(file);
    const GSErrCode err = ACAPI_LibraryManagement_CopyFilesIntoLibrary(folder.Unwrap(), files, true);
    return err != NoError ? Failed(Step::Copy, err) : Outcome();
}

Lookup FindLibraryIndexByName(const GS::UniString& name) {
    Lookup lookup;
    const auto manager = ACAPI::Library::CreateLibraryManager(ACAPI_GetToken());
    if (manager.IsErr()) {
        lookup.outcome = Refused(Step::LibraryManager, manager.UnwrapErr());
        return lookup;
    }
    const auto part = manager.Unwrap().GetLibPartByName(name);
    if (part.IsErr()) {
        lookup.outcome = Refused(Step::PartByName, part.UnwrapErr());
        return lookup;
    }
    // The index belongs to the part just found; if this step is refused, lookup.index keeps its
    // initial 0.
    const auto index = manager.Unwrap().GetLibIndOfLibPart(part.Unwrap());
    if (index.IsErr()) {
        lookup.outcome = Refused(Step::IndexOfPart, index.UnwrapErr());
        return lookup;
    }
    lookup.index = index.Unwrap();
    return lookup;
}

GS::UniString PathOf(const IO::Location& location) {
    GS::UniString path;
    if (location.ToPath(&path) != NoError)
        return location.ToDisplayText();
    return path;
}

} // namespace Tavro::Builders::EmbeddedLibrary
