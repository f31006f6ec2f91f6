#include "Sections.hpp"

#include <algorithm>

namespace ProjectFile {

namespace {

std::vector<Section>& Registry() {
    static auto* sections = new std::vector<Section>();
    return *sections;
}

} // namespace

bool RegisterSection(Section section) {
    auto& sections = Registry();
    sections.push_back(std::move(section));
    std::stable_sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.name < b.name;
    });
    return true;
}

const std::vector<Section>& Sections() {
    return Registry();
}

const Section* FindSection(const std::string& name) {
    for (const Section& section : Registry())
        if (section.name == name)
            return &section;
    return nullptr;
}

API_Guid ElementNamed(const Node& node, const Model::Project& project) {
    std::string name = node.Text();
    API_Guid guid = project.ElementByName(name);
    if (guid == APINULLGuid || !project.Elements().Contains(guid))
        node.Fail("no element \"" + name + "\"");
    return guid;
}

std::vector<std::string> ElementNames(const std::vector<API_Guid>& guids, const Model::Project& project) {
    std::vector<std::string> names;
    for (const API_Guid& guid : guids)
        names.push_back(project.NameOf(guid));
    return names;
}

} // namespace ProjectFile
