/*
 * Plain data passed between the stages of the compiler: the parser appends to a ResourceSet,
 * LoadIconFiles adds the image bytes, and the table writer turns the result into C++ source. Each
 * resource keeps the location of its declaration, which later errors about duplicates or icon
 * files refer to.
 */
#pragma once

// The resources read from .grc files, before they are written out as a table.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ResourceCompiler {

struct SourceLocation {
    std::string file;
    int line = 0;
};

// A fault in the input, reported as "file:line: error: message".
class GrcError : public std::runtime_error {
public:
    // The base class gets the finished message, so what() can be printed as it is.
    GrcError(const SourceLocation& where, const std::string& message)
        : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": error: " + message),
          where(where) {}
    const SourceLocation& Where() const { return where; }

private:
    SourceLocation where;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct StringListResource {
    SourceLocation where;
    std::int32_t id = 0;
    std::string name;
    std::vector<std::string> items;
};

struct DialogItem {
    std::string kind;
    Rect rect;
    // Empty when the item names no font; the text below is likewise optional.
    std::string font;
    std::string text;
};

struct DialogResource {
    SourceLocation where;
    std::int32_t id = 0;
    std::string type;
    std::vector<std::string> flags;
    Rect rect;
    std::string title;
    std::vector<DialogItem> items;
};

struct DialogHelpItem {
    // The number as written in the source; the parser does not match it against a dialog's items.
    std::int32_t item = 0;
    std::string tooltip;
    std::string anchor;
};

struct DialogHelpResource {
    SourceLocation where;
    std::int32_t id = 0;
    std::string name;
    std::vector<DialogHelpItem> items;
};

struct AddOnIdResource {
    SourceLocation where;
    std::int32_t id = 0;
    std::string name;
    std::uint32_t developerId = 0;
    std::uint32_t localId = 0;
};

struct IconResource {
    SourceLocation where;
    std::int32_t id = 0;
    std::string name;
    std::string fileName;             // as written, relative to the .grc file's folder
    std::vector<unsigned char> bytes; // filled by LoadIconFiles
};

// Vectors keep the order of declaration, and the table writer numbers its helper arrays by these
// positions.
struct ResourceSet {
    std::vector<StringListResource> stringLists;
    std::vector<DialogResource> dialogs;
    std::vector<DialogHelpResource> dialogHelps;
    std::vector<AddOnIdResource> addOnIds;
    std::vector<IconResource> icons;
};

} // namespace ResourceCompiler
