#pragma once

#include "Array.hpp"
#include "HashTable.hpp"
#include "Location.hpp"
#include "UniString.hpp"

// File and folder names of the module files the hotlinked unit modules are saved to.
namespace Tavro::Builders::ModuleFileNames {

// The suffix of every module folder of this add-on ("Tower_TavroModules" beside Tower.pln).
inline const GS::UniString kFolderSuffix("_TavroModules");

// The template id made fit for a file name by the shared rule (SafeFileName), cut to a bounded
// length.
GS::UniString SafeName(const GS::UniString& templateId);

// The module file name of each template id: "tavro_module_<safe name>.mod". An id that had to be
// made safe, or whose safe name collides with another's (ignoring case), gets a short suffix
// derived from the id, so that no two ids share a file.
GS::HashTable<GS::UniString, GS::UniString> FileNames(const GS::Array<GS::UniString>& templateIds);

// True when the file lies directly in a module folder of this add-on and is named like its
// module files; only such files are ever removed by the clean-up.
bool IsModuleFile(const IO::Location& file);

} // namespace Tavro::Builders::ModuleFileNames
