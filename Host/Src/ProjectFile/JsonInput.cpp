/*
 * Parses JSON text into a document under a nesting limit, then gives typed access to it. ParseJson
 * reports syntax errors through its result and a message, while Node and ObjectReader throw
 * ReadError with the path of the value at fault. Paths grow on the way down: ObjectReader adds
 * ".name" and Item adds "[3]". Nodes and readers only refer to values, so the document must
 * outlive them.
 */
#include "JsonInput.hpp"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ProjectFile {

namespace {

// Forwards the reader's events to the document and stops when the nesting gets too deep.
class DepthLimitedHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DepthLimitedHandler> {
public:
    explicit DepthLimitedHandler(rapidjson::Document& doc) : doc(doc) {}

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool String(const char* str, rapidjson::SizeType length, bool copy) {
        return doc.String(str, length, copy);
    }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) { return doc.Key(str, length, copy); }
    bool StartObject() { return Enter() && doc.StartObject(); }
    // Undoes the count of the matching start, so depth is the number of open objects and arrays,
    // not their total.
    bool EndObject(rapidjson::SizeType count) {
        --depth;
        return doc.EndObject(count);
    }
    bool StartArray() { return Enter() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType count) {
        --depth;
        return doc.EndArray(count);
    }
    bool TooDeep() const { return tooDeep; }

private:
    // Returning false makes the reader stop. Level 256 is still accepted; the 257th sets tooDeep.
    bool Enter() {
        if (depth >= MaxNestingDepth) {
            tooDeep = true;
            return false;
        }
        ++depth;
        return true;
    }

    rapidjson::Document& doc;
    unsigned depth = 0;
    bool tooDeep = false;
};

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string MemberPath(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "." + name;
}

} // namespace

bool ParseJson(const std::string& text, rapidjson::Document& doc, std::string* error) {
    rapidjson::ParseResult result;
    bool tooDeep = false;
    // Populate takes over the built value only if this returns true. The result and the depth flag
    // are copied out because the handler ends with the call.
    auto generator = [&](rapidjson::Document& target) {
        DepthLimitedHandler handler(target);
        rapidjson::MemoryStream bytes(text.data(), text.size());
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseDefaultFlags>(bytes, handler);
        tooDeep = handler.TooDeep();
        return !result.IsError();
    };
    doc.Populate(generator);
    // Tested first, since a stop by the handler is also a parse error, but one with a general
    // message. The offset is one past the bracket that went too deep, hence the subtraction.
    if (tooDeep) {
        *error = "not valid JSON: nested deeper than " + std::to_string(MaxNestingDepth) +
                 " levels (offset " + std::to_string(result.Offset() > 0 ? result.Offset() - 1 : 0) + ")";
        return false;
    }
    if (result.IsError()) {
        *error = std::string("not valid JSON: ") + rapidjson::GetParseError_En(result.Code()) + " (offset " +
                 std::to_string(result.Offset()) + ")";
        return false;
    }
    return true;
}

Node Node::Item(rapidjson::SizeType index) const {
    return Node{value[index], path + "[" + std::to_string(index) + "]"};
}

double Node::Number() const {
    if (!value.IsNumber())
        Fail("must be a number");
    return value.GetDouble();
}

// IsInt looks at how the number was parsed: 3 passes, while 3.0 is a double and fails, as does a
// value beyond the range of int.
int Node::Integer() const {
    if (!value.IsInt())
        Fail("must be a whole number");
    return value.GetInt();
}

short Node::Short() const {
    int number = Integer();
    // The round trip shows whether the number fits: 40000 does not survive the cast and is
    // refused.
    if (number != static_cast<short>(number))
        Fail("out of range");
    return static_cast<short>(number);
}

bool Node::Bool() const {
    if (!value.IsBool())
        Fail("must be true or false");
    return value.GetBool();
}

std::string Node::Text() const {
    if (!value.IsString())
        Fail("must be a text");
    // The length is passed on, so a zero character inside the text does not cut it short.
    return std::string(value.GetString(), value.GetStringLength());
}

GS::UniString Node::UniText() const {
    std::string text = Text();
    return GS::UniString(text.c_str(), static_cast<USize>(text.size()), CC_UTF8);
}

const rapidjson::Value::ConstArray Node::Array() const {
    if (!value.IsArray())
        Fail("must be an array");
    return value.GetArray();
}

// Exactly two numbers: a third coordinate is an error and is not dropped.
API_Coord Node::Point() const {
    if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber())
        Fail("must be a point [x, y]");
    return API_Coord{value[0].GetDouble(), value[1].GetDouble()};
}

API_Coord3D Node::Point3D() const {
    if (!value.IsArray() || value.Size() != 3 || !value[0].IsNumber() || !value[1].IsNumber() ||
        !value[2].IsNumber())
        Fail("must be a point [x, y, z]");
    return API_Coord3D{value[0].GetDouble(), value[1].GetDouble(), value[2].GetDouble()};
}

std::vector<API_Coord> Node::Points(bool closed) const {
    // Called for its type check alone; Size() below needs an array.
    Array();
    std::vector<API_Coord> points;
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
        points.push_back(Item(i).Point());
    // Five points of a closed square become four. The size test keeps a single point from being
    // compared with itself and removed. Only exactly equal coordinates count.
    if (closed && points.size() > 1 && points.front().x == points.back().x &&
        points.front().y == points.back().y)
        points.pop_back();
    return points;
}

// Fails through the node, so the error carries the path of the value that should have been an
// object.
ObjectReader::ObjectReader(const Node& node) : value(node.value), path(node.path) {
    if (!value.IsObject())
        node.Fail("must be an object");
}

bool ObjectReader::Has(const char* name) const {
    return value.HasMember(name);
}

Node ObjectReader::Required(const char* name) {
    auto member = value.FindMember(name);
    if (member == value.MemberEnd())
        Fail("missing member " + Quoted(name));
    // Remembers the name for Finish(). Optional passes through here too, so a member that is
    // present is marked however it is fetched.
    read.emplace_back(name);
    return Node{member->value, MemberPath(path, name)};
}

std::optional<Node> ObjectReader::Optional(const char* name) {
    if (!Has(name))
        return std::nullopt;
    return Required(name);
}

// Call it after the last read, as a member not yet asked for counts as unknown. The argument only
// changes the noun in the message.
void ObjectReader::Finish(const char* what) const {
    for (const auto& member : value.GetObject()) {
        std::string name(member.name.GetString(), member.name.GetStringLength());
        if (std::find(read.begin(), read.end(), name) == read.end())
            Fail(std::string("unknown ") + what + " " + Quoted(name));
    }
}

// For objects whose member names are data, such as property names. It marks them all, so a later
// Finish() finds nothing unknown.
std::vector<std::pair<std::string, Node>> ObjectReader::All() {
    std::vector<std::pair<std::string, Node>> members;
    for (const auto& member : value.GetObject()) {
        std::string name(member.name.GetString(), member.name.GetStringLength());
        read.push_back(name);
        members.emplace_back(name, Node{member.value, MemberPath(path, name)});
    }
    return members;
}

} // namespace ProjectFile
