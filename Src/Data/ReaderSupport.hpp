#pragma once

#include "Data/JsonText.hpp"

#include "Core/Logger.hpp"

#include <cstring>

// Small helpers shared by the readers of PlanTemplateParser.
namespace ReaderSupport {

inline const GS::UniString& ParserTag() {
    static const GS::UniString tag("PlanTemplateParser");
    return tag;
}

// The member's value, or null when the object has none of that name.
inline const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
    const std::size_t length = std::strlen(name);
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        const char* memberName = it->name.GetString();
        if (it->name.GetStringLength() == length && memberName[0] == name[0] &&
            std::memcmp(memberName, name, length) == 0)
            return &it->value;
    }
    return nullptr;
}

inline const rapidjson::Value* ObjectMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    return value != nullptr && value->IsObject() ? value : nullptr;
}

inline const rapidjson::Value* ArrayMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    return value != nullptr && value->IsArray() ? value : nullptr;
}

// The elements of an array that a record reader could take: each takes only an object with at
// least one member. Room is reserved for these alone, so that a long list of numbers, texts or
// empty objects claims no memory for records, and what is reserved stays within what the text
// can hold.
inline USize RecordCandidates(const rapidjson::Value& array) {
    USize count = 0;
    for (const auto& item : array.GetArray())
        count += item.IsObject() && item.MemberCount() > 0 ? 1 : 0;
    return count;
}

// Reads each element of an array into a fresh record at the end of out and keeps those the
// reader takes. A null array reads nothing.
template <typename Record, typename Reader>
void AppendEach(const rapidjson::Value* array, GS::Array<Record>& out, Reader read) {
    if (array == nullptr)
        return;
    out.SetCapacity(out.GetSize() + RecordCandidates(*array));
    for (const auto& item : array->GetArray()) {
        if (!read(item, out.PushNew()))
            out.Pop();
    }
}

// Appends the string elements of an array; other elements are passed over.
inline void AppendStrings(const rapidjson::Value& array, GS::Array<GS::UniString>& out) {
    for (const auto& item : array.GetArray())
        if (item.IsString())
            out.Push(JsonText::ToUniString(item));
}

// Furniture objects and templates of another objectType are dropped after reading.
inline bool IsFurniture(const GS::UniString& objectType) {
    static const GS::UniString furniture(u"furniture");
    return objectType == furniture;
}

inline void Warn(const GS::UniString& message) {
    Logger::Warning(ParserTag(), message);
}

// A DEBUG line, built only when the logger writes DEBUG lines.
template <typename MakeMessage> void Debug(const GS::UniString& tag, MakeMessage makeMessage) {
    if constexpr (Logger::IsEnabled(LogLevel::DEBUG))
        Logger::Debug(tag, makeMessage());
}

} // namespace ReaderSupport
