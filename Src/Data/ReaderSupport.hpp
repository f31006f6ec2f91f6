#pragma once

#include "Data/JsonText.hpp"

#include "Core/Logger.hpp"

// Small helpers shared by the readers of PlanTemplateParser.
namespace ReaderSupport {

inline const GS::UniString& ParserTag() {
    static const GS::UniString tag("PlanTemplateParser");
    return tag;
}

// The member's value, or null when the object has none of that name.
inline const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

inline const rapidjson::Value* ObjectMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    return value != nullptr && value->IsObject() ? value : nullptr;
}

inline const rapidjson::Value* ArrayMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    return value != nullptr && value->IsArray() ? value : nullptr;
}

// Appends the string elements of an array; other elements are passed over.
inline void AppendStrings(const rapidjson::Value& array, GS::Array<GS::UniString>& out) {
    for (const auto& item : array.GetArray())
        if (item.IsString())
            out.Push(JsonText::ToUniString(item));
}

inline void Warn(const GS::UniString& message) { Logger::Warning(ParserTag(), message); }

// A DEBUG line, built only when the logger writes DEBUG lines.
template <typename MakeMessage>
void Debug(const GS::UniString& tag, MakeMessage makeMessage) {
    if constexpr (Logger::MinimumLevel <= LogLevel::DEBUG)
        Logger::Debug(tag, makeMessage());
}

} // namespace ReaderSupport
