/*
 * Sets up and reads the project's libraries for tests, working directly on the project model, the
 * library manager's state and the add-on's location. A search by name only finds the index and
 * leaves the rest to CataloguePartAt. The part handed back is a copy, so later changes in the
 * library do not show in it.
 */
#include "LibraryDriver.hpp"

#include "AddOn/OwnLocation.hpp"
#include "Model/LibraryManagerState.hpp"
#include "Model/Project.hpp"

namespace HostDriver {

void SetOwnLocation(const std::string& path) {
    OwnLocation::SetOverride(path);
}

void SetNoPlan(bool noPlan) {
    LibraryManagerState::SetNoPlan(noPlan);
}

void SetNoEmbeddedLibrary(bool none) {
    Model::TheProject().embeddedLibrary.SetExists(!none);
}

std::string EmbeddedLibraryFolder() {
    return Model::TheProject().embeddedLibrary.Folder();
}

bool ScratchPartOpen() {
    return Model::TheProject().scratchPart.Get() != nullptr;
}

// Goes by the code alone and ignores subIdent, so callers who need a certain subIdent have to
// search `sections` themselves.
std::string CataloguePart::SectionText(API_LibPartSectionType code) const {
    for (const Section& section : sections)
        if (section.code == code)
            return section.text;
    return std::string();
}

std::optional<CataloguePart> FindCataloguePart(const std::string& name) {
    const Model::Library& library = Model::TheProject().library;
    Int32 libInd = library.IndexOf(GS::UniString(name.c_str(), CC_UTF8));
    // Index 0 means that no part has this name.
    if (libInd == 0)
        return std::nullopt;
    return CataloguePartAt(libInd);
}

std::optional<CataloguePart> CataloguePartAt(Int32 libInd) {
    const Model::Library& library = Model::TheProject().library;
    // At is called only for an index the library has, so callers may pass any number.
    if (!library.HasIndex(libInd))
        return std::nullopt;
    const Model::LibraryPart& part = library.At(libInd);
    CataloguePart found;
    found.index = libInd;
    found.name = Model::Utf8Text(part.name);
    found.kind = part.type;
    found.file = part.file;
    found.placeable = part.placeable;
    found.isTemplate = part.isTemplate;
    found.unId = part.unId;
    found.parentUnId = part.parentUnId;
    found.parameters = part.parameters;
    for (const Model::LibraryPartSection& section : part.sections)
        found.sections.push_back({section.code, section.subIdent, section.text});
    return found;
}

} // namespace HostDriver
