#pragma once

#include "ACAPinc.h"
#include "Location.hpp"

// The project's embedded library as the add-on's own library parts use it. Nothing here logs or
// throws: every host result is examined and a failure is answered as a code or index 0.
namespace Tavro::Builders::EmbeddedLibrary {

// Copies the file into the embedded library's folder, replacing a file of that name; the host's
// code (an error when there is no library manager, no embedded library or no folder).
GSErrCode CopyIntoEmbeddedLibrary(const IO::Location& file);
// The library index of the part of that name (or file name); 0 when unknown or not available.
Int32 FindLibraryIndexByName(const GS::UniString& name);

} // namespace Tavro::Builders::EmbeddedLibrary
