/*
 * Gives the JSON parsers typed reads of one object member, all following the rule in ReadField.
 * The value is written only when the member exists and has the expected kind, so callers put the
 * default in place beforehand. A wrong kind is logged and fails even for an optional field.
 */
#include "Data/PlanTemplateParser.hpp"
#include "Data/ReaderSupport.hpp"

using namespace ReaderSupport;

namespace {

// The rule the four field readers share; the two formats take the member name.
template <typename IsKind, typename Read>
bool ReadField(const rapidjson::Value& object, const char* name, bool required, const char* missingFormat,
               const char* wrongKindFormat, IsKind isKind, Read read) {
    const rapidjson::Value* value = Member(object, name);
    if (value == nullptr) {
        if (required)
            Warn(GS::UniString::Printf(missingFormat, name));
        // True for an absent optional field, with nothing logged or written, so true alone does
        // not prove that a value was read.
        return !required;
    }
    if (!isKind(*value)) {
        Warn(GS::UniString::Printf(wrongKindFormat, name));
        return false;
    }
    read(*value);
    return true;
}

} // namespace

bool PlanTemplateParser::GetBoolField(const rapidjson::Value& object, const char* name, bool& out,
                                      bool required) {
    return ReadField(
        object, name, required, "Missing required boolean field: '%s'",
        "Field '%s' is not a boolean (expected boolean)",
        [](const rapidjson::Value& v) { return v.IsBool(); },
        [&](const rapidjson::Value& v) { out = v.GetBool(); });
}

// Integers count as numbers too: 2800 is read as 2800.0.
bool PlanTemplateParser::GetNumberField(const rapidjson::Value& object, const char* name, double& out,
                                        bool required) {
    return ReadField(
        object, name, required, "Missing required number field: '%s'",
        "Field '%s' is not a number (expected number)",
        [](const rapidjson::Value& v) { return v.IsNumber(); },
        [&](const rapidjson::Value& v) { out = v.GetDouble(); });
}

// 2147483648 is refused with a warning instead of wrapping, and out keeps its value.
bool PlanTemplateParser::GetIntField(const rapidjson::Value& object, const char* name, Int32& out,
                                     bool required) {
    // RapidJSON keeps 3.0 and 1e3 as doubles, so IsInt means an integer that fits in 32 bits.
    return ReadField(
        object, name, required, "Missing required integer field: '%s'",
        "Field '%s' is not an integer (expected integer)",
        [](const rapidjson::Value& v) { return v.IsInt(); },
        [&](const rapidjson::Value& v) { out = v.GetInt(); });
}

// An empty string is still a string, so "id":"" satisfies a required field.
bool PlanTemplateParser::GetStringField(const rapidjson::Value& object, const char* name, GS::UniString& out,
                                        bool required) {
    return ReadField(
        object, name, required, "Missing required string field: '%s'",
        "Field '%s' is not a string (expected string)",
        [](const rapidjson::Value& v) { return v.IsString(); },
        [&](const rapidjson::Value& v) { out = JsonText::ToUniString(v); });
}
