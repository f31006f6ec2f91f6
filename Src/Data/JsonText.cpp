#include "Data/JsonText.hpp"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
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

// A high surrogate followed by a low one is one code point; a surrogate without its other half
// stands for U+FFFD, as in the host's own conversion to UTF-8.
template <typename Take> void ForEachCodePoint(const GS::UniString& text, Take take) {
    const GS::UniChar* units = text.ToUStr();
    const std::size_t count = text.GetLength();
    for (std::size_t i = 0; i < count; ++i) {
        char32_t codePoint = units[i];
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            const bool pair =
                codePoint <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
            codePoint = pair ? 0x10000 + ((codePoint - 0xD800) << 10) + (units[++i] - 0xDC00) : 0xFFFD;
        }
        take(codePoint);
    }
}

} // namespace

Utf8Text::Utf8Text(const GS::UniString& text) {
    const GS::UniChar* units = text.ToUStr();
    const std::size_t count = text.GetLength();
    // All ASCII, the common case, is found and narrowed in plain loops that vectorise.
    GS::UniChar any = 0;
    for (std::size_t i = 0; i < count; ++i)
        any |= units[i];
    if (any < 0x80) {
        bytes.reset(new char[count + 1]);
        length = count;
        for (std::size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<char>(units[i]);
        bytes[count] = '\0';
        return;
    }
    ForEachCodePoint(text, [&](char32_t c) { length += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; });
    bytes.reset(new char[length + 1]);
    char* out = bytes.get();
    ForEachCodePoint(text, [&](char32_t c) {
        const int continuation = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
        static constexpr unsigned char lead[] = {0x00, 0xC0, 0xE0, 0xF0};
        *out++ = static_cast<char>(lead[continuation] | (c >> (6 * continuation)));
        for (int k = continuation - 1; k >= 0; --k)
            *out++ = static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
    });
    bytes[length] = '\0';
}

bool JsonText::Parse(const GS::UniString& text, rapidjson::Document& doc, JsonParseError& error) {
    const Utf8Text utf8(text);
    return Parse(utf8.Bytes(), utf8.Length(), doc, error);
}

bool JsonText::Parse(const char* utf8, std::size_t length, rapidjson::Document& doc, JsonParseError& error) {
    rapidjson::StringStream bytes(utf8);
    return ParseText<rapidjson::kParseDefaultFlags>(utf8, length, bytes, doc, error);
}

bool JsonText::Parse(const char* utf8, rapidjson::Document& doc, JsonParseError& error) {
    return Parse(utf8, std::strlen(utf8), doc, error);
}

bool JsonTextDocument::Parse(const GS::UniString& text, JsonParseError& error) {
    utf8 = Utf8Text(text);
    rapidjson::InsituStringStream bytes(utf8.Bytes());
    return ParseText<rapidjson::kParseInsituFlag>(utf8.Bytes(), utf8.Length(), bytes, doc, error);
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

GS::UniString JsonText::FixedNumber(double value, int decimals) {
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[400]; // the longest double in fixed notation, with its decimals
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return ToUniString(buffer, static_cast<std::size_t>(result.ptr - buffer));
}
