#include "Project.hpp"

#include <algorithm>

namespace Model {

API_Guid Identifiers::New() {
    if (random)
        return GSGuid2APIGuid(GS::Guid::Generate());
    API_Guid guid {};
    UInt64 n = next++;
    for (int i = 7; i >= 0; --i) {
        guid.data4[i] = static_cast<UInt8>(n & 0xFF);
        n >>= 8;
    }
    return guid;
}

API_WorkingUnitPrefs Project::DefaultWorkingUnits() {
    API_WorkingUnitPrefs prefs = {};
    prefs.lengthUnit = API_LengthTypeID::Meter;
    prefs.lenDecimals = 3;
    prefs.roundInch = 64;
    return prefs;
}

API_Guid Project::NewElementGuid() {
    API_Guid guid = ids.New();
    while (undoable.elements.Contains(guid) || guid == APINULLGuid)
        guid = ids.New();
    return guid;
}

bool Project::RemoveElement(const API_Guid& guid) {
    if (!undoable.elements.Contains(guid))
        return false;
    RemoveElements({guid});
    return true;
}

void Project::RemoveElements(const std::unordered_set<API_Guid>& guids) {
    auto removed = [&guids](const API_Guid& g) { return guids.count(g) > 0; };
    auto& selected = undoable.selection.elements;
    selected.erase(std::remove_if(selected.begin(), selected.end(), removed), selected.end());
    auto& groups = undoable.groups;
    for (auto& group : groups)
        group.erase(std::remove_if(group.begin(), group.end(), removed), group.end());
    // Runs after the members are taken out, so a group that lost its last member goes too.
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const auto& g) { return g.empty(); }),
                 groups.end());
    undoable.links.Remove(guids);
    undoable.elements.RemoveAll(guids);
}

void Project::SetShortName(const std::string& name, const API_Guid& guid) {
    shortIds[name] = guid;
    shortNames[guid] = name;
}

std::string Project::NameOf(const API_Guid& guid) const {
    auto it = shortNames.find(guid);
    if (it != shortNames.end())
        return it->second;
    return GuidText(guid);
}

std::string GuidText(const API_Guid& guid) {
    return Utf8Text(APIGuidToString(guid));
}

std::string Utf8Text(const GS::UniString& text) {
    // The string is built before the temporary holding the converted characters is destroyed, so
    // no dangling pointer is returned.
    return text.ToCStr(0, MaxUSize, CC_UTF8).Get();
}

API_Guid Project::ElementByName(const std::string& name) const {
    auto it = shortIds.find(name);
    if (it != shortIds.end())
        return it->second;
    API_Guid guid = APIGuidFromString(name.c_str());
    return undoable.elements.Contains(guid) ? guid : APINULLGuid;
}

Project& TheProject() {
    static auto* project = new Project();
    return *project;
}

void ResetProject() {
    // Assigns into the same object, so references to the project stay bound, while pointers into
    // its old contents must not be kept. The identifier counter starts at 1 again.
    TheProject() = Project();
}

} // namespace Model
