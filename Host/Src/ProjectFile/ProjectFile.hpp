#pragma once

#include "Model/Project.hpp"

#include <string>

// The project file and the dump (see Host/README.md for the format).
namespace ProjectFile {

// Builds a new project from the text; relative file names in it are read from `baseFolder`.
// False with `error` naming the value at fault ("elements[3]: unknown member \"thikness\"").
bool Read(const std::string& text, const std::string& baseFolder, Model::Project* project,
          std::string* error);
// The same for a file (read as FileInput.hpp says); its folder is the base folder, and the error
// names its path.
bool ReadFile(const std::string& path, Model::Project* project, std::string* error);
// The project in the file's schema, with the dump-only sections after it.
std::string Dump(const Model::Project& project);
// The project in the file's schema alone, as a project file.
std::string Write(const Model::Project& project);

} // namespace ProjectFile
