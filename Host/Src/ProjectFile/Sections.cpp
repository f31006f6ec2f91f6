/*
 * Keeps the sections of the project file in one process-wide list and turns element names in the
 * file into identifiers and back. RegisterSection sorts the list after each addition, so Sections
 * and FindSection need no ordering of their own. The list helpers build on ElementNamed for
 * reading and ElementNames for writing.
 */
#include "Sections.hpp"

#include <algorithm>
#include <unordered_set>

namespace ProjectFile {

namespace {

std::vector<Section>& Registry() {
    // Created on first use, so static initialisers in other files can register in whatever order
    // they run; it is never destroyed.
    static auto* sections = new std::vector<Section>();
    return *sections;
}

} // namespace

bool RegisterSection(Section section) {
    auto& sections = Registry();
    sections.push_back(std::move(section));
    // Ranks 20 "b", 10 "z" and 20 "a" end up as "z", "a", "b"; entries equal in both rank and name
    // keep their registration order.
    std::stable_sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.name < b.name;
    });
    return true;
}

const std::vector<Section>& Sections() {
    return Registry();
}

// The pointer leads into the registry's vector, so a later RegisterSection may invalidate it or
// leave another section in its place.
const Section* FindSection(const std::string& name) {
    for (const Section& section : Registry())
        if (section.name == name)
            return &section;
    return nullptr;
}

API_Guid ElementNamed(const Node& node, const Model::Project& project) {
    std::string name = node.Text();
    API_Guid guid = project.ElementByName(name);
    // A name may resolve to an identifier that is not among the project's elements, hence the
    // second test.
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

std::vector<std::vector<API_Guid>> DisjointElementLists(const Node& value, const Model::Project& project,
                                                        std::size_t least, const std::string& tooFew,
                                                        const std::string& again) {
    std::vector<std::vector<API_Guid>> lists;
    // One set serves all the lists, so [["A","B"],["B","C"]] fails at the second "B" just as a
    // repeat within one list does.
    std::unordered_set<API_Guid> listed;
    for (rapidjson::SizeType l = 0; l < value.Array().Size(); ++l) {
        Node list = value.Item(l);
        if (list.Array().Size() < least)
            list.Fail(tooFew);
        std::vector<API_Guid> members;
        for (rapidjson::SizeType i = 0; i < list.value.Size(); ++i) {
            API_Guid guid = ElementNamed(list.Item(i), project);
            if (!listed.insert(guid).second)
                list.Item(i).Fail("\"" + project.NameOf(guid) + "\" " + again);
            members.push_back(guid);
        }
        lists.push_back(members);
    }
    return lists;
}

void WriteElementLists(Writer& writer, const char* name, const std::vector<std::vector<API_Guid>>& lists,
                       const Model::Project& project) {
    Key(writer, name);
    writer.StartArray();
    for (const auto& list : lists)
        Texts(writer, ElementNames(list, project));
    writer.EndArray();
}

} // namespace ProjectFile
