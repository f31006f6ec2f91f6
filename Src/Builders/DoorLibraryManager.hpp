#pragma once

#include "ACAPinc.h"
#include "Location.hpp"

namespace Tavro::Builders {

// The library index of the add-on's own door part, "Tavro Door.gsm" in the "gsm" folder beside
// the add-on: copied into the project's embedded library on the first request in a project and
// looked up by name. The answer, also 0 for none, is kept until the next project change. Every
// failure gives a warning and 0, so that the caller's fallbacks apply; nothing throws.
class DoorLibraryManager {
public:
    static Int32 GetDoorLibraryIndex();
    // Copies the door part and looks it up; 0 when either fails.
    static Int32 LoadDoorLibraryPart();
    // Copies the file into the embedded library's folder, replacing a file of its name.
    static GSErrCode CopyIntoEmbeddedLibrary(const IO::Location& file);
    // The library index of the part of that name (or file name), 0 when not found.
    static Int32 FindLibraryIndexByName(const GS::UniString& name);
    static void InvalidateCache();
};

} // namespace Tavro::Builders
