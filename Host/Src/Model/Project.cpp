#include "Project.hpp"

#include <algorithm>

namespace Model {

API_WorkingUnitPrefs Project::DefaultWorkingUnits() {
    API_WorkingUnitPrefs prefs;
    prefs.lengthUnit = API_M;
    prefs.lengthDecimals = 3;
    prefs.roundInch = 64;
    return prefs;
}

bool Project::RemoveElement(const API_Guid& guid) {
    auto& selected = selection.elements;
    selected.erase(std::remove(selected.begin(), selected.end(), guid), selected.end());
    return elements.Remove(guid);
}

Project& TheProject() {
    static auto* project = new Project();
    return *project;
}

void ResetProject() {
    TheProject() = Project();
}

} // namespace Model
