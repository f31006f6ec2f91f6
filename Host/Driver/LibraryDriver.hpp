#pragma once

#include "ACAPinc.h"

#include <optional>
#include <string>
#include <vector>

// The project's libraries and the add-on's own file, as tests set them up and read them.
// Faults of single calls go through FailNthCall and FailCallsFor; the keys of the library calls
// are: a copied file's name (CopyFilesIntoLibrary), the part's name (LibraryPart_Create, _Save),
// a section's four-character code (LibraryPart_NewSection, _WriteSection, _AddSection).
namespace HostDriver {

// What ACAPI_GetOwnLocation answers; flows set it to the loaded add-on's file.
void SetOwnLocation(const std::string& path);
// Without a plan the host refuses to make a library manager (APIERR_NOPLAN).
void SetNoPlan(bool noPlan);
// The open project has no embedded library (also the project file's "embeddedLibrary": false).
void SetNoEmbeddedLibrary(bool none);
// The embedded library's folder, made now when needed; empty when the project has none.
std::string EmbeddedLibraryFolder();
// Whether a scratch part is open (created and not saved): a leak at the end of a command.
bool ScratchPartOpen();

// A part of the catalogue as tests read it.
struct CataloguePart {
    Int32 index = 0;
    std::string name;
    API_LibTypeID kind = APILib_ObjectID;
    std::string file; // its file's path; empty for a part without one
    bool placeable = true;
    bool isTemplate = false;
    std::string unId;
    std::string parentUnId;
    std::vector<API_AddParType> parameters;
    struct Section {
        API_LibPartSectionType code = 0;
        unsigned short subIdent = 0;
        std::string text;
    };
    std::vector<Section> sections;

    // The text of the first section of that code; empty when there is none.
    std::string SectionText(API_LibPartSectionType code) const;
};
// The part of that name in the catalogue.
std::optional<CataloguePart> FindCataloguePart(const std::string& name);
// The part of that library index in the catalogue.
std::optional<CataloguePart> CataloguePartAt(Int32 libInd);

} // namespace HostDriver
