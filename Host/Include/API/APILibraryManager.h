#pragma once

#include "API/APIResult.h"
#include "API/APITypes.h"
#include "Array.hpp"
#include "Location.hpp"

// The kind of a library. The stand-in knows only the embedded library.
enum API_LibraryTypeID : Int32 {
    API_UndefinedLibrary = 0,
    API_EmbeddedLibrary = 1,
};

// One library of the project.
struct API_LibraryInfo {
    IO::Location location; // its folder
    GS::UniString name;
    API_LibraryTypeID libraryType = API_UndefinedLibrary;
    bool available = false;
    bool readOnly = false;
    bool filler[2] = {};
    GS::UniString twServerUrl;
    GS::UniString urlWebLibrary;
};

// The project's libraries; *embeddedLibraryIndex is the place of the embedded library in the list
// (left as given, e.g. -1, when the project has none).
GSErrCode ACAPI_LibraryManagement_GetLibraries(GS::Array<API_LibraryInfo>* libraries,
                                               Int32* embeddedLibraryIndex = nullptr);
// Copies the files into the library folder (a folder of a loaded library); with
// `*overwriteIfExists` an existing file of that name is replaced, without it (or with null) such a
// file is skipped; each copied library-part file joins the catalogue.
GSErrCode ACAPI_LibraryManagement_CopyFilesIntoLibrary(const IO::Location* targetFolderLocationInLibrary,
                                                       const GS::Array<IO::Location>* filesToCopy,
                                                       const bool* overwriteIfExists);
// With true, creating a part whose name exists replaces it; with false the new part gets a
// unique name.
GSErrCode ACAPI_LibraryManagement_OverwriteLibPart(bool overwrite);

namespace ACAPI {
namespace Library {

class LibraryManager;

// A value naming one part of the catalogue.
class LibPart {
private:
    friend class LibraryManager;
    explicit LibPart(Int32 libInd) : libInd(libInd) {}
    Int32 libInd = 0;
};

// A value naming one loaded library.
class Library {
public:
    // Its folder.
    Result<IO::Location> GetLocation() const;

private:
    friend class LibraryManager;
    explicit Library(Int32 listIndex) : listIndex(listIndex) {}
    Int32 listIndex = 0;
};

class LibraryManager {
public:
    // An error result (APIERR_GENERAL) when the project has no embedded library.
    Result<Library> GetEmbeddedLibrary() const;
    // APIERR_BADNAME when unknown; the name matches a part's name or its file's name ("X" or
    // "X.gsm").
    Result<LibPart> GetLibPartByName(const GS::UniString& name) const;
    // Its library index.
    Result<Int32> GetLibIndOfLibPart(const LibPart& part) const;

private:
    friend Result<LibraryManager> GetLibraryManager();
    LibraryManager() = default;
};

// Refused without an open plan: APIERR_NOPLAN, "Library Manager cannot be initialised without
// plan."
Result<LibraryManager> GetLibraryManager();

} // namespace Library
} // namespace ACAPI
