#pragma once

// Shared by the fuzz targets of the page's JSON readers.

#include "Data/JsonText.hpp"

#include "HostDriver.hpp"

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ReaderFuzz {

// The input bytes as the host text the page would send, read as UTF-8.
inline GS::UniString Text(const std::uint8_t* data, std::size_t size) {
    return GS::UniString(reinterpret_cast<const char*>(data), static_cast<USize>(size), CC_UTF8);
}

// Each input starts from an empty host, so that the report lines of the readers' warnings do not
// pile up over a run.
inline void ResetHost() {
    HostDriver::ResetHost();
}

// Any finding stops the run here, with the input kept by libFuzzer.
inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

// The oracle's own reading of a text: plain RapidJSON (iterative, so deep nesting is no stack
// overflow), from the text's UTF-8 bytes. Only a reading that succeeds is compared with.
class PlainReading {
public:
    explicit PlainReading(const GS::UniString& text) : utf8(text) {
        doc.Parse<rapidjson::kParseIterativeFlag>(utf8.Bytes(), utf8.Length());
    }
    bool Ok() const { return !doc.HasParseError(); }
    const rapidjson::Document& Root() const { return doc; }
    // The list of a list text: the root array, or the "value" array of a root object.
    const rapidjson::Value* List() const {
        if (!Ok())
            return nullptr;
        if (doc.IsArray())
            return &doc;
        if (!doc.IsObject())
            return nullptr;
        auto value = doc.FindMember("value");
        return value != doc.MemberEnd() && value->value.IsArray() ? &value->value : nullptr;
    }

private:
    Utf8Text utf8;
    rapidjson::Document doc;
};

// The member's value when it is of the kind, else null (the first member of the name).
template <typename IsKind>
const rapidjson::Value* MemberOfKind(const rapidjson::Value& object, const char* name, IsKind isKind) {
    if (!object.IsObject())
        return nullptr;
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && isKind(it->value) ? &it->value : nullptr;
}
inline const rapidjson::Value* StringMember(const rapidjson::Value& object, const char* name) {
    return MemberOfKind(object, name, [](const rapidjson::Value& v) { return v.IsString(); });
}

// Whether the host text is the JSON string's text, byte for byte in UTF-8.
inline bool SameText(const GS::UniString& text, const rapidjson::Value& string) {
    const Utf8Text utf8(text);
    return utf8.Length() == string.GetStringLength() &&
           std::memcmp(utf8.Bytes(), string.GetString(), utf8.Length()) == 0;
}

// A string field of a record: the member's text when it is a string, else the default.
inline bool FieldIs(const GS::UniString& field, const rapidjson::Value& object, const char* name,
                    const GS::UniString& fallback) {
    const rapidjson::Value* member = StringMember(object, name);
    return member != nullptr ? SameText(field, *member) : field == fallback;
}

// A number field of a record (IsNumber, or IsInt for integers), else the default.
inline bool NumberIs(double field, const rapidjson::Value& object, const char* name, double fallback) {
    const rapidjson::Value* member = MemberOfKind(object, name, [](const rapidjson::Value& v) { return v.IsNumber(); });
    const double expected = member != nullptr ? member->GetDouble() : fallback;
    return field == expected || (field != field && expected != expected);
}

// A point of three numbers, as the readers take one.
inline bool IsPoint(const rapidjson::Value& value) {
    return value.IsArray() && value.Size() >= 3 && value[0].IsNumber() && value[1].IsNumber() &&
           value[2].IsNumber();
}
template <typename Point> bool SamePoint(const Point& point, const rapidjson::Value& value) {
    return point.x == value[0].GetDouble() && point.y == value[1].GetDouble() && point.z == value[2].GetDouble();
}

} // namespace ReaderFuzz
