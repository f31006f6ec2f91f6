#pragma once

#include "ACAPinc.h"

#include <rapidjson/document.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Reading a project file: a depth-limited parse and readers that name the member at fault.
namespace ProjectFile {

// Deeper nesting is an error, not a stack overflow.
constexpr unsigned MaxNestingDepth = 256;

// Parses the text; false with `error` filled ("not valid JSON: ... (offset N)").
bool ParseJson(const std::string& text, rapidjson::Document& doc, std::string* error);

// Why a project file cannot be read: the path of the value at fault ("elements[3].outline") and
// what is wrong with it. what() joins them.
class ReadError : public std::runtime_error {
public:
    ReadError(const std::string& path, const std::string& message)
        : std::runtime_error(path.empty() ? message : path + ": " + message) {}
};

// A value of the file and its path in it.
struct Node {
    const rapidjson::Value& value;
    std::string path;

    [[noreturn]] void Fail(const std::string& message) const { throw ReadError(path, message); }
    Node Item(rapidjson::SizeType index) const;

    double Number() const;
    int Integer() const;
    short Short() const;
    bool Bool() const;
    std::string Text() const;
    GS::UniString UniText() const;
    const rapidjson::Value::ConstArray Array() const;
    API_Coord Point() const;
    API_Coord3D Point3D() const;
    // A list of points; a last point equal to the first is dropped when `closed`.
    std::vector<API_Coord> Points(bool closed) const;
};

// The members of an object, read by name; Finish() refuses a member nobody read.
class ObjectReader {
public:
    explicit ObjectReader(const Node& node);

    const std::string& Path() const { return path; }
    [[noreturn]] void Fail(const std::string& message) const { throw ReadError(path, message); }
    bool Has(const char* name) const;
    // The member; missing, it is an error naming it.
    Node Required(const char* name);
    // The member, or null when it is missing.
    std::optional<Node> Optional(const char* name);
    // Every member must have been read: the first one that was not is an error naming it.
    void Finish(const char* what = "member") const;
    // The members in order, each marked as read.
    std::vector<std::pair<std::string, Node>> All();

private:
    const rapidjson::Value& value;
    std::string path;
    std::vector<std::string> read;
};

} // namespace ProjectFile
