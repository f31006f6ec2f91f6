#pragma once

#include <string>

// The project file, the dump and the plan picture (see Host/README.md for their format).
namespace HostDriver {

// Replaces the open project with the one the JSON text describes; relative file names in it are
// read from `baseFolder`. On an error the open project stays as it was and `error` names the
// member at fault.
bool OpenProjectText(const std::string& jsonText, const std::string& baseFolder, std::string* error);
bool OpenProjectFile(const std::string& path, std::string* error);
// The open project in the project file's schema (a dump opens back to an equal project), with
// the undo steps, violations and the live-handle and bad-free counts after it. Stable order,
// numbers rounded to 1e-6.
std::string DumpProject();
// The plan of every story as one SVG picture, a layer per story.
std::string PlanPicture();

} // namespace HostDriver
