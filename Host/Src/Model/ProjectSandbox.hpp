#pragma once

#include <string>

// The host program's sandbox for project folders: while one is set, a saved project's file lies
// below it (its path without its root and without "..": "/projects/B.pln" is SANDBOX/projects/B.pln),
// so that module files saved beside the project stay inside the sandbox. Host-level state.
namespace ProjectSandbox {

// An empty folder sets none.
void Set(const std::string& folder);
// The file as the host answers it: below the sandbox when one is set, its folder made.
std::string Resolve(const std::string& file);

} // namespace ProjectSandbox
