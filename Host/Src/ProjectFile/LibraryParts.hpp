#pragma once

#include "JsonInput.hpp"
#include "JsonOutput.hpp"
#include "Model/Library.hpp"

#include <string>

// A library part's members as the project file's library and the part files hold them.
namespace ProjectFile {

// "{main}-{revision}": two identifiers in braces.
bool IsUnId(const std::string& text);
// The same check for an identifier an add-on built from GS::Guid::ToUniString texts, which carry
// their own braces here ("{{main}}-{{revision}}"): either form gives the "{main}-{revision}" form.
bool CanonicalUnId(const std::string& text, std::string* canonical);

// Reads "name", "kind", "placeable", "template", "id" (when given), "parameters" and "sections";
// the caller reads its other members and finishes the reader.
Model::LibraryPart ReadPartMembers(ObjectReader& members);
// Writes the same members ("sections" only when the part has some).
void WritePartMembers(Writer& writer, const Model::LibraryPart& part);

// A library-part file: one JSON object of the part's members and its "parent" identifier. False
// with `error` filled when it cannot be read.
bool ReadLibraryPartFile(const std::string& path, Model::LibraryPart* part, std::string* error);
bool WriteLibraryPartFile(const std::string& path, const Model::LibraryPart& part);

} // namespace ProjectFile
