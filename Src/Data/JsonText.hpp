#pragma once

#include "Data/JsonAssert.hpp"

#include <rapidjson/document.h>

#include "UniString.hpp"

#include <cstddef>
#include <memory>

// Why a text could not be read as a JSON document: RapidJSON's English message and the byte
// offset at which reading stopped.
struct JsonParseError {
    GS::UniString message;
    UInt32 offset = 0;
};

// The rules every JSON text from the page goes through. The whole text is read: a NUL
// character inside it is a character out of place like any other, not the end of the text.
class JsonText {
public:
    // Deeper nesting fails like a syntax error instead of exhausting the stack.
    static constexpr unsigned MaxNestingDepth = 256;

    // Parses the host text (as UTF-8) into doc with RapidJSON's default flags. The root must be
    // an object or an array. False with error filled otherwise.
    static bool Parse(const GS::UniString& text, rapidjson::Document& doc, JsonParseError& error);
    // The same for a UTF-8 text of length bytes; utf8[length] must be 0.
    static bool Parse(const char* utf8, std::size_t length, rapidjson::Document& doc, JsonParseError& error);
    // The same for a zero-terminated UTF-8 text.
    static bool Parse(const char* utf8, rapidjson::Document& doc, JsonParseError& error);

    // The list of a list text: the root array, or the "value" array of a root object; null otherwise.
    static const rapidjson::Value* ListItems(const rapidjson::Value& root);

    // The host text of a JSON string value.
    static GS::UniString ToUniString(const rapidjson::Value& stringValue);
    static GS::UniString ToUniString(const char* utf8, std::size_t length);

    // A number with a fixed count of decimals for a JSON text written by hand: a decimal point
    // whatever the locale, and 0 for a value that is not finite.
    static GS::UniString FixedNumber(double value, int decimals);
};

// The UTF-8 bytes of a host text in a zero-terminated buffer of its own, which parsing in place
// may overwrite.
class Utf8Text {
public:
    Utf8Text() = default;
    explicit Utf8Text(const GS::UniString& text);

    char* Bytes() const { return bytes.get(); }
    std::size_t Length() const { return length; }

private:
    std::unique_ptr<char[]> bytes;
    std::size_t length = 0;
};

// A host text parsed in place by the rules of JsonText: the document's strings point into this
// object's own UTF-8 copy of the text, so the document is valid while the object lives. For a
// text that is read once and dropped, this saves copying every string and member name.
class JsonTextDocument {
public:
    JsonTextDocument() = default;
    JsonTextDocument(const JsonTextDocument&) = delete;
    JsonTextDocument& operator=(const JsonTextDocument&) = delete;

    bool Parse(const GS::UniString& text, JsonParseError& error);
    const rapidjson::Document& Root() const { return doc; }

private:
    Utf8Text utf8;
    rapidjson::Document doc;
};
