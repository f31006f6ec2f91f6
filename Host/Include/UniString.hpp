#pragma once

#include "Definitions.hpp"

#include <cstdarg>
#include <memory>
#include <string>

enum GSCharCode {
    CC_Default = 0, // the host's default 8-bit encoding (a single-byte code page)
    CC_UTF8 = 1,
};

namespace GS {
class UniString;
}

namespace HostMemory {
// The host's mark on a text it hands out: counted until the text is destroyed.
void HandOutText(GS::UniString* text);
} // namespace HostMemory

namespace GS {

using UniChar = char16_t;
using uchar_t = UniChar; // the UTF-16 unit of the host's text fields in records

// Text stored as UTF-16; lengths and indices count UTF-16 code units.
class UniString {
public:
    // An 8-bit text held for the caller's use (see ToCStr).
    class CStr {
    public:
        explicit CStr(std::string text) : text(std::move(text)) {}
        const char* Get() const { return text.c_str(); }
        operator const char*() const { return text.c_str(); }
        USize GetLength() const { return static_cast<USize>(text.size()); }

    private:
        std::string text;
    };

    UniString() = default;
    UniString(const char* text, GSCharCode charCode = CC_Default);
    UniString(const char* text, USize byteCount, GSCharCode charCode);
    UniString(const UniChar* text);
    UniString(const UniChar* text, USize length);
    UniString(UniChar ch);
    explicit UniString(std::u16string units) : units(std::move(units)) {}
    // Copies and moves take the characters only: the host's mark stays with its object.
    UniString(const UniString& other) : units(other.units) {}
    UniString(UniString&& other) noexcept : units(std::move(other.units)) {}
    UniString& operator=(const UniString& other) {
        units = other.units;
        return *this;
    }
    UniString& operator=(UniString&& other) noexcept {
        units = std::move(other.units);
        return *this;
    }
    ~UniString() {
        if (handedOut)
            TakeBack();
    }

    USize GetLength() const { return static_cast<USize>(units.size()); }
    bool IsEmpty() const { return units.empty(); }
    void Clear() { units.clear(); }

    UniChar operator[](UIndex index) const { return units.at(index); }
    UniChar GetLast() const { return units.empty() ? UniChar(0) : units.back(); }

    UniString& Append(const UniString& text);
    UniString& Append(UniChar ch);
    UniString& operator+=(const UniString& text) { return Append(text); }
    UniString& operator+=(UniChar ch) { return Append(ch); }
    UniString& operator+=(const char* text) { return Append(UniString(text)); }
    void Insert(UIndex index, const UniString& text);
    void Delete(UIndex index, USize count);

    bool IsEqual(const UniString& other) const { return units == other.units; }
    bool IsEqualIgnoreCase(const UniString& other) const;
    int Compare(const UniString& other) const; // -1, 0, 1 by code units
    bool operator==(const UniString& other) const { return units == other.units; }
    bool operator!=(const UniString& other) const { return units != other.units; }
    bool operator<(const UniString& other) const { return units < other.units; }
    bool operator==(const char* other) const { return *this == UniString(other); }
    bool operator!=(const char* other) const { return !(*this == other); }

    bool BeginsWith(const UniString& prefix) const;
    bool EndsWith(const UniString& suffix) const;
    bool Contains(const UniString& text) const { return FindFirst(text) != MaxUIndex; }
    bool Contains(UniChar ch) const { return FindFirst(ch) != MaxUIndex; }
    UIndex FindFirst(const UniString& text, UIndex from = 0) const;
    UIndex FindFirst(UniChar ch, UIndex from = 0) const;
    UIndex FindLast(const UniString& text) const;
    UIndex FindLast(UniChar ch) const;

    UniString GetSubstring(UIndex from, USize length) const;
    UniString GetPrefix(USize length) const { return GetSubstring(0, length); }
    UniString GetSuffix(USize length) const;
    USize ReplaceAll(const UniString& from, const UniString& to);
    void Trim();

    UniString ToLowerCase() const;
    UniString ToUpperCase() const;
    void SetToLowerCase() { *this = ToLowerCase(); }
    void SetToUpperCase() { *this = ToUpperCase(); }

    // 8-bit text of the range [from, from + range) in the given encoding. In the default
    // encoding characters outside the code page become "?".
    CStr ToCStr(UIndex from = 0, USize range = MaxUSize, GSCharCode charCode = CC_Default) const;
    // Zero-terminated UTF-16 units, valid while the text is unchanged.
    const UniChar* ToUStr() const { return units.c_str(); }
    // The argument for a "%T" directive of Printf.
    const UniChar* ToPrintf() const { return units.c_str(); }

    const std::u16string& Units() const { return units; }

    // printf-style formatting: %s takes an 8-bit text in the default encoding, %T the
    // result of ToPrintf(); the numeric directives follow C's printf.
    static UniString Printf(const UniString& format, ...);
    static UniString VPrintf(const UniString& format, std::va_list args);

private:
    friend void HostMemory::HandOutText(UniString* text);
    void TakeBack() noexcept;

    std::u16string units;
    bool handedOut = false;
};

inline UniString operator+(const UniString& a, const UniString& b) {
    UniString result(a);
    result.Append(b);
    return result;
}
inline UniString operator+(const UniString& a, const char* b) { return a + UniString(b); }
inline UniString operator+(const char* a, const UniString& b) { return UniString(a) + b; }

// The host's end-of-line text, 8-bit (for "%s").
inline constexpr char EOL[] = "\n";

// The host's single-byte code page used as the default 8-bit encoding.
std::string EncodeDefault(const std::u16string& units);
std::u16string DecodeDefault(const char* bytes, std::size_t count);
std::string EncodeUTF8(const std::u16string& units);
std::u16string DecodeUTF8(const char* bytes, std::size_t count);

} // namespace GS

template <>
struct std::hash<GS::UniString> {
    std::size_t operator()(const GS::UniString& s) const noexcept { return std::hash<std::u16string>()(s.Units()); }
};
