#pragma once

#include "ElementStore.hpp"

#include <vector>

namespace Model {

// The selection: element identifiers in the order they were selected, and an optional marquee.
struct Selection {
    std::vector<API_Guid> elements;
    bool hasMarquee = false;
    std::vector<API_Coord> marquee;
};

// The one open project of the host. Stories, attributes and the undo journal join it here.
struct Project {
    ElementStore elements;
    Selection selection;
    API_WorkingUnitPrefs workingUnits = DefaultWorkingUnits();

    static API_WorkingUnitPrefs DefaultWorkingUnits();
    // Removes an element and drops it from the selection.
    bool RemoveElement(const API_Guid& guid);
};

Project& TheProject();
// A new, empty project with default preferences.
void ResetProject();

} // namespace Model
