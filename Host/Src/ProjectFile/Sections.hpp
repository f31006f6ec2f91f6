#pragma once

#include "JsonInput.hpp"
#include "JsonOutput.hpp"
#include "Model/Project.hpp"

#include <functional>
#include <string>
#include <vector>

// The sections of a project file. Each area registers the reader and writer of its own section
// from its own file, in a static initialiser, so that a new area adds a section without touching
// the others. (The stand-in is one shared library: every file's initialiser runs when it loads.)
namespace ProjectFile {

// What a section reader builds into: the new project, and the folder relative file names in the
// file are read from.
struct ReadContext {
    Model::Project& project;
    std::string baseFolder;
};

struct Section {
    std::string name;
    // Sections are read and written by rising rank: a section may rely on those of a lower rank
    // (the elements on the stories, the selection on the elements).
    int rank = 0;
    // Reads the section's value into the project; a dump-only section's reader ignores it.
    std::function<void(const Node& value, ReadContext& context)> read;
    // Writes the section's member (name and value) to the dump; null for a section it never holds.
    // May write nothing (a section with nothing to say).
    std::function<void(Writer& writer, const Model::Project& project)> write;
};

// Returns true, so that a file can register its sections in a static initialiser.
bool RegisterSection(Section section);
// The sections by rank, then by name; null for an unknown name.
const std::vector<Section>& Sections();
const Section* FindSection(const std::string& name);

// The identifier a file's "id" gives: an identifier text is taken as it is, a short id gets the
// project's next identifier (and is put into `shortName`). Either used before is an error.
API_Guid Identify(const Node& id, Model::Project& project, std::string* shortName);
// An element the file names (short id or identifier text) among those read before it.
API_Guid ElementNamed(const Node& node, const Model::Project& project);
std::vector<std::string> ElementNames(const std::vector<API_Guid>& guids, const Model::Project& project);
// Lists of elements the file names, an element in one list at most: `least` elements a list at
// the fewest (else `tooFew`); an element listed again fails with "\"NAME\" " + `again`.
std::vector<std::vector<API_Guid>> DisjointElementLists(const Node& value, const Model::Project& project,
                                                        std::size_t least, const std::string& tooFew,
                                                        const std::string& again);
// Writes such lists as a member, by element name.
void WriteElementLists(Writer& writer, const char* name, const std::vector<std::vector<API_Guid>>& lists,
                       const Model::Project& project);

// Ranks of the sections of this stand-in.
namespace Rank {
constexpr int Project = 10;
constexpr int GeoLocation = 15;
constexpr int Stories = 20;
constexpr int Attributes = 30;
constexpr int Library = 40;
constexpr int Elements = 50;
constexpr int Groups = 60;
constexpr int Links = 65;
constexpr int Selection = 70;
constexpr int DumpOnly = 100;
} // namespace Rank

} // namespace ProjectFile
