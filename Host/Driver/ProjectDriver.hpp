#pragma once

#include <rapidjson/document.h>

#include <string>

// The project file, the dump and the plan picture (see Host/README.md for their format).
namespace HostDriver {

// Replaces the open project with the one the JSON text describes, in one step: the undo history
// goes with the old project (the undo steps, violations and refusals the host recorded stay).
// Relative file names in it are read from `baseFolder`. On an error the open project stays as it
// was and `error` names the value at fault ("elements[3]: unknown member \"thikness\"").
bool OpenProjectText(const std::string& jsonText, const std::string& baseFolder, std::string* error);
// The same for a file; its folder is the base folder, and the error names its path.
bool OpenProjectFile(const std::string& path, std::string* error);
// The host program's sandbox for project folders (empty: none): the project file a project names
// is answered below it, without its root ("/projects/B.pln" is FOLDER/projects/B.pln).
void SetProjectSandbox(const std::string& folder);
// Replaces the open project with a new, empty one, as the host's "New" does.
void NewProject();
// The open project in the project file's schema (a dump opens back to an equal project), with
// the undo steps, violations and the leak counts after it. Stable order, numbers rounded to 1e-6.
std::string DumpProject();
// The plan of every story as one SVG picture, a layer per story.
std::string PlanPicture();

// Reads a file of the host program (a scenario, a page argument): only a regular file below a
// size cap (256 MiB). False with `error` naming the file ("cannot read F: not a regular file").
bool ReadHostFile(const std::string& path, std::string* text, std::string* error);

// Parses a JSON text as the stand-in reads its files: nesting deeper than 256 levels is an error,
// not a stack overflow. False with `error` filled ("not valid JSON: ... (offset N)").
bool ParseJson(const std::string& text, rapidjson::Document& doc, std::string* error);

} // namespace HostDriver
