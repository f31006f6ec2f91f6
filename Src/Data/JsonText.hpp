#pragma once

#include "Data/JsonAssert.hpp"

#include <rapidjson/document.h>

#include "UniString.hpp"

#include <cstddef>

// Why a text could not be read as a JSON document: RapidJSON's English message and the byte
// offset at which reading stopped.
struct JsonParseError {
    GS::UniString message;
    UInt32 offset = 0;
};

// The rules every JSON text from the page goes through.
class JsonText {
public:
    // Deeper nesting fails like a syntax error instead of exhausting the stack.
    static constexpr unsigned MaxNestingDepth = 256;

    // Parses the host text (as UTF-8) into doc with RapidJSON's default flags. The root must be
    // an object or an array. False with error filled otherwise.
    static bool Parse(const GS::UniString& text, rapidjson::Document& doc, JsonParseError& error);
    // The same for a zero-terminated UTF-8 text.
    static bool Parse(const char* utf8, rapidjson::Document& doc, JsonParseError& error);

    // The list of a list text: the root array, or the "value" array of a root object; null otherwise.
    static const rapidjson::Value* ListItems(const rapidjson::Value& root);

    // The host text of a JSON string value.
    static GS::UniString ToUniString(const rapidjson::Value& stringValue);
    static GS::UniString ToUniString(const char* utf8, std::size_t length);
};
