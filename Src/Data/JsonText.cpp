#include "Data/JsonText.hpp"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cstring>

namespace {

bool IsJsonBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Forwards the reader's events to the document and stops when the nesting gets too deep.
class DepthLimitedHandler {
public:
    explicit DepthLimitedHandler(rapidjson::Document& doc) : doc(doc) {}

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) {
        return doc.RawNumber(str, length, copy);
    }
    bool String(const char* str, rapidjson::SizeType length, bool copy) {
        return doc.String(str, length, copy);
    }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) { return doc.Key(str, length, copy); }
    bool StartObject() { return Enter() && doc.StartObject(); }
    bool EndObject(rapidjson::SizeType memberCount) {
        --depth;
        return doc.EndObject(memberCount);
    }
    bool StartArray() { return Enter() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType elementCount) {
        --depth;
        return doc.EndArray(elementCount);
    }

    bool TooDeep() const { return tooDeep; }

private:
    bool Enter() {
        if (depth >= JsonText::MaxNestingDepth) {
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

// Parses a text of length bytes (text[length] is 0) from the stream that reads it, with the root
// rule, the nesting cap and the whole length checked.
template <unsigned Flags, typename Stream>
bool ParseText(const char* text, std::size_t length, Stream& bytes, rapidjson::Document& doc,
               JsonParseError& error) {
    // RapidJSON accepts any value at the root; the page's texts must hold an object or an array.
    std::size_t first = 0;
    while (first < length && IsJsonBlank(text[first]))
        ++first;
    if (first == length) {
        error = {GS::UniString(rapidjson::GetParseError_En(rapidjson::kParseErrorDocumentEmpty)),
                 static_cast<UInt32>(first)};
        return false;
    }
    if (text[first] != '{' && text[first] != '[') {
        error = {GS::UniString(rapidjson::GetParseError_En(rapidjson::kParseErrorUnspecificSyntaxError)),
                 static_cast<UInt32>(first)};
        return false;
    }

    rapidjson::ParseResult result;
    bool tooDeep = false;
    auto generator = [&](rapidjson::Document& target) {
        DepthLimitedHandler handler(target);
        rapidjson::Reader reader;
        result = reader.Parse<Flags>(bytes, handler);
        tooDeep = handler.TooDeep();
        return !result.IsError();
    };
    doc.Populate(generator);
    if (tooDeep) {
        // The reader stops just after the bracket that opened one level too many.
        error = {GS::UniString("The document is nested too deeply."),
                 static_cast<UInt32>(result.Offset() > 0 ? result.Offset() - 1 : 0)};
        return false;
    }
    if (result.IsError()) {
        error = {GS::UniString(rapidjson::GetParseError_En(result.Code())),
                 static_cast<UInt32>(result.Offset())};
        return false;
    }
    // The reader takes a NUL for the end of the text; one that comes before the end follows
    // the root like any other character would.
    if (bytes.Tell() != length) {
        doc.SetNull();
        error = {GS::UniString(rapidjson::GetParseError_En(rapidjson::kParseErrorDocumentRootNotSingular)),
                 static_cast<UInt32>(bytes.Tell())};
        return false;
    }
    return true;
}

} // namespace

bool JsonText::Parse(const GS::UniString& text, rapidjson::Document& doc, JsonParseError& error) {
    const auto utf8 = text.ToCStr(0, MaxUSize, CC_UTF8);
    return Parse(utf8.Get(), utf8.GetLength(), doc, error);
}

bool JsonText::Parse(const char* utf8, std::size_t length, rapidjson::Document& doc, JsonParseError& error) {
    rapidjson::StringStream bytes(utf8);
    return ParseText<rapidjson::kParseDefaultFlags>(utf8, length, bytes, doc, error);
}

bool JsonText::Parse(const char* utf8, rapidjson::Document& doc, JsonParseError& error) {
    return Parse(utf8, std::strlen(utf8), doc, error);
}

bool JsonTextDocument::Parse(const GS::UniString& text, JsonParseError& error) {
    {
        const auto converted = text.ToCStr(0, MaxUSize, CC_UTF8);
        utf8.assign(converted.Get(), converted.GetLength());
    }
    rapidjson::InsituStringStream bytes(utf8.data());
    return ParseText<rapidjson::kParseInsituFlag>(utf8.data(), utf8.size(), bytes, doc, error);
}

const rapidjson::Value* JsonText::ListItems(const rapidjson::Value& root) {
    if (root.IsArray())
        return &root;
    if (root.IsObject()) {
        auto value = root.FindMember("value");
        if (value != root.MemberEnd() && value->value.IsArray())
            return &value->value;
    }
    return nullptr;
}

GS::UniString JsonText::ToUniString(const rapidjson::Value& stringValue) {
    return ToUniString(stringValue.GetString(), stringValue.GetStringLength());
}

GS::UniString JsonText::ToUniString(const char* utf8, std::size_t length) {
    return GS::UniString(utf8, static_cast<USize>(length), CC_UTF8);
}
