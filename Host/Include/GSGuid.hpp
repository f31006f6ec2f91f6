#pragma once

#include "UniString.hpp"

namespace GS {

// A 16-byte identifier with the GUID memory layout; text form with braces.
class Guid {
public:
    UInt32 data1 = 0;
    UInt16 data2 = 0;
    UInt16 data3 = 0;
    UInt8 data4[8] = {};

    Guid() = default;
    // Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional); an unreadable text
    // gives the null identifier.
    explicit Guid(const char* text);
    explicit Guid(const UniString& text);

    static Guid Generate();
    bool IsNull() const;
    void Clear() { *this = Guid(); }
    // Upper-case text form with braces.
    UniString ToUniString() const;
    bool FromUniString(const UniString& text);

    bool operator==(const Guid& other) const;
    bool operator!=(const Guid& other) const { return !(*this == other); }
    bool operator<(const Guid& other) const;
};

static_assert(sizeof(Guid) == 16, "the GUID layout has 16 bytes");

} // namespace GS

template <>
struct std::hash<GS::Guid> {
    std::size_t operator()(const GS::Guid& g) const noexcept;
};
