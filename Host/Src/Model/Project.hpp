#pragma once

#include "Attributes.hpp"
#include "ElementLinks.hpp"
#include "ElementStore.hpp"
#include "EmbeddedLibrary.hpp"
#include "Hotlinks.hpp"
#include "Library.hpp"
#include "Properties.hpp"
#include "RoomOverrides.hpp"
#include "ScratchPart.hpp"
#include "Stories.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Model {

// The selection: element identifiers in the order they were selected, and an optional marquee.
struct Selection {
    std::vector<API_Guid> elements;
    bool hasMarquee = false;
    std::vector<API_Coord> marquee;
};

// What an undoable command snapshots and a failed one rolls back.
struct UndoablePart {
    ElementStore elements;
    Attributes attributes = Attributes::Seeded();
    Selection selection;
    std::vector<std::vector<API_Guid>> groups;
    ElementLinks links;
    // Deleting a node is undoable; creating one is not (it is added to every earlier snapshot).
    Hotlinks hotlinks;
};

// Where the project is stored: untitled (no file) or a file, and whether it is shared.
struct ProjectInfo {
    bool untitled = true;
    std::string file;
    bool teamwork = false;
};

// Identifiers of new elements: a counter seeded per project, or random when a test asks.
struct Identifiers {
    UInt64 next = 1;
    bool random = false;

    API_Guid New();
};

// The one open project of the host.
struct Project {
    UndoablePart undoable;

    Stories stories;
    PropertyDefinitions properties = PropertyDefinitions::Seeded();
    Library library = Library::Seeded();
    EmbeddedLibrary embeddedLibrary;
    // The part the add-on is making, if any; replacing the project drops it.
    ScratchPartSlot scratchPart;
    // Whether creating a part of a known name replaces that part (ACAPI_LibraryManagement_OverwriteLibPart).
    bool overwriteLibParts = false;
    ProjectInfo info;
    // The paths module files were saved to.
    std::vector<std::string> moduleFiles;
    API_GeoLocation geoLocation {};
    API_WorkingUnitPrefs workingUnits = DefaultWorkingUnits();
    Identifiers ids;
    // Answers of the room detection that the project file fixes at points.
    std::vector<RoomOverride> rooms;
    // The offset of the virtual origin from the world origin (metres), ACAPI_ProjectSetting_GetOffset.
    API_Coord databaseOffset {};
    // Short names of elements given by a project file, and back.
    std::map<std::string, API_Guid> shortIds;
    std::map<API_Guid, std::string> shortNames;
    // The undoable part before each finished undoable command, newest last.
    std::vector<UndoablePart> undoHistory;

    static API_WorkingUnitPrefs DefaultWorkingUnits();

    ElementStore& Elements() { return undoable.elements; }
    const ElementStore& Elements() const { return undoable.elements; }
    // A new identifier that no element has.
    API_Guid NewElementGuid();
    // Removes an element, and drops it from the selection, its group, its merge and its links.
    bool RemoveElement(const API_Guid& guid);
    // The same for every element of the set, in one pass.
    void RemoveElements(const std::unordered_set<API_Guid>& guids);
    void SetShortName(const std::string& name, const API_Guid& guid);
    // The short name of an element, or its identifier's text.
    std::string NameOf(const API_Guid& guid) const;
    // The element of a short name, or of an identifier's text; the null identifier when there is none.
    API_Guid ElementByName(const std::string& name) const;
};

// The text of an identifier ("{...}"), as keys of host-call faults and names of elements without
// a short name.
std::string GuidText(const API_Guid& guid);
// A text as UTF-8, for keys of host-call faults and reasons of refusals.
std::string Utf8Text(const GS::UniString& text);

Project& TheProject();
// A new, empty project with default settings (the current one is replaced whole).
void ResetProject();

} // namespace Model
