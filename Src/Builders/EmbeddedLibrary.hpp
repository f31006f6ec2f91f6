#pragma once

#include "ACAPinc.h"
#include "Location.hpp"

// The host steps the add-on's own library parts take: their file beside the add-on, the copy
// into the project's embedded library and the lookup by name. Nothing here logs or throws: every
// host result is examined and the answer says which step stopped, so that each caller writes
// its own lines.
namespace Tavro::Builders::EmbeddedLibrary {

enum class Step {
    None,              // every step worked
    OwnLocation,       // ACAPI_GetOwnLocation refused
    OwnFolder,         // no folder above the add-on's file
    PartFile,          // the file's location below that folder could not be made
    LibraryManager,    // the library manager refused
    EmbeddedLibrary,   // the embedded library refused (also when the project has none)
    LibraryFolder,     // the embedded library's folder refused
    Copy,              // ACAPI_LibraryManagement_CopyFilesIntoLibrary refused
    PartByName,        // no part of that name, or the lookup refused
    IndexOfPart,       // the part's library index refused
};

// The step that stopped, with the host's code (never 0 then) and the text of a refused result.
struct Outcome {
    Step failed = Step::None;
    GSErrCode code = NoError;
    GS::UniString hostText;

    bool Ok() const { return failed == Step::None; }
};

// The add-on's folder and the file "gsm/<fileName>" in it.
struct PartFile {
    Outcome outcome;
    IO::Location folder;
    IO::Location file;
};
PartFile PartFileBesideAddOn(const GS::UniString& fileName);

// Copies the file into the embedded library's folder, replacing a file of that name.
Outcome CopyIntoEmbeddedLibrary(const IO::Location& file);

// The library index of the part of that name (or file name); 0 unless the outcome is Ok.
struct Lookup {
    Outcome outcome;
    Int32 index = 0;
};
Lookup FindLibraryIndexByName(const GS::UniString& name);

// The location's path, or its display text when it has none.
GS::UniString PathOf(const IO::Location& location);

} // namespace Tavro::Builders::EmbeddedLibrary
