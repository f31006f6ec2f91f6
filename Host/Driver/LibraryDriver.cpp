#include "LibraryDriver.hpp"

namespace HostDriver {

void SetOwnLocation(const std::string&) {}
void SetNoPlan(bool) {}
void SetNoEmbeddedLibrary(bool) {}
std::string EmbeddedLibraryFolder() {
    return std::string();
}
bool ScratchPartOpen() {
    return false;
}

std::string CataloguePart::SectionText(API_LibPartSectionType code) const {
    for (const Section& section : sections)
        if (section.code == code)
            return section.text;
    return std::string();
}

std::optional<CataloguePart> FindCataloguePart(const std::string&) {
    return std::nullopt;
}

} // namespace HostDriver
