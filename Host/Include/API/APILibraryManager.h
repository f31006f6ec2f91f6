#pragma once

#include "API/APIResult.h"
#include "API/APITypes.h"
#include "Array.hpp"
#include "Location.hpp"

#include <optional>

// One library of the project.
struct API_LibraryInfo {
    IO::Location location; // its folder
    GS::UniString name;
    bool embedded = false;
    bool readOnly = false;
    Int32 reserved[8] = {};
};

// The project's libraries; *embeddedLibraryIndex is the place of the embedded library in the list
// (left as given, e.g. -1, when the project has none).
GSErrCode ACAPI_LibraryManagement_GetLibraries(GS::Array<API_LibraryInfo>* libraries,
                                               Int32* embeddedLibraryIndex = nullptr);
// Copies the files into the library folder (a folder of a loaded library); with overwrite an
// existing file of that name is replaced; each copied library-part file joins the catalogue.
GSErrCode ACAPI_LibraryManagement_CopyFilesIntoLibrary(const IO::Location& folder,
                                                       const GS::Array<IO::Location>& files,
                                                       bool overwrite = false);
// With true, creating a part whose name exists replaces it; false refuses such a creation.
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
    // nullopt: the project has no embedded library.
    Result<std::optional<Library>> GetEmbeddedLibrary() const;
    // APIERR_BADNAME when unknown; the name matches a part's name or its file's name ("X" or
    // "X.gsm").
    Result<LibPart> GetLibPartByName(const GS::UniString& name) const;
    // Its library index.
    Result<Int32> GetLibIndOfLibPart(const LibPart& part) const;

private:
    friend Result<LibraryManager> CreateLibraryManager(const API_Token& token);
    LibraryManager() = default;
};

// Refused without an open plan: APIERR_NOPLAN, "Library Manager cannot be initialised without
// plan."
Result<LibraryManager> CreateLibraryManager(const API_Token& token);

} // namespace Library
} // namespace ACAPI
