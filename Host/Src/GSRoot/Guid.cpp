#include "GSGuid.hpp"

#include <cstdio>
#include <cstring>
#include <random>

namespace GS {

namespace {

int HexValue(UniChar c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

// Text that does not parse raises nothing; the GUID is left as Clear sets it.
Guid::Guid(const char* text) { FromUniString(UniString(text)); }
Guid::Guid(const UniString& text) { FromUniString(text); }

Guid Guid::Generate() {
    // One engine per thread, so generating needs no lock.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    Guid g;
    UInt64 a = engine(), b = engine();
    g.data1 = static_cast<UInt32>(a);
    g.data2 = static_cast<UInt16>(a >> 32);
    g.data3 = static_cast<UInt16>(a >> 48);
    std::memcpy(g.data4, &b, 8);
    // The top digit becomes 4, the mark of a random GUID: 0xABCD turns into 0x4BCD.
    g.data3 = static_cast<UInt16>((g.data3 & 0x0FFF) | 0x4000);
    // The top two bits become 10, the standard variant: 0xFF turns into 0xBF.
    g.data4[0] = static_cast<UInt8>((g.data4[0] & 0x3F) | 0x80);
    return g;
}

bool Guid::IsNull() const { return *this == Guid(); }

UniString Guid::ToUniString() const {
    // The text takes 38 characters and a terminator.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2, data3, data4[0],
                  data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return UniString(buffer);
}

bool Guid::FromUniString(const UniString& text) {
    UniString t = text;
    t.Trim();
    if (t.GetLength() == 38 && t[0] == u'{' && t[37] == u'}')
        t = t.GetSubstring(1, 36);
    Clear();
    if (t.GetLength() != 36 || t[8] != u'-' || t[13] != u'-' || t[18] != u'-' || t[23] != u'-')
        return false;
    UInt8 bytes[16];
    UIndex pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (pos == 8 || pos == 13 || pos == 18 || pos == 23)
            ++pos; // the four dashes, checked above; a dash anywhere else is no hex digit
        int hi = HexValue(t[pos]), lo = HexValue(t[pos + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i] = static_cast<UInt8>(hi * 16 + lo);
        pos += 2;
    }
    data1 = (UInt32(bytes[0]) << 24) | (UInt32(bytes[1]) << 16) | (UInt32(bytes[2]) << 8) | bytes[3];
    data2 = static_cast<UInt16>((bytes[4] << 8) | bytes[5]);
    data3 = static_cast<UInt16>((bytes[6] << 8) | bytes[7]);
    std::memcpy(data4, bytes + 8, 8);
    return true;
}

bool Guid::operator==(const Guid& other) const { return std::memcmp(this, &other, sizeof(Guid)) == 0; }
bool Guid::operator<(const Guid& other) const { return std::memcmp(this, &other, sizeof(Guid)) < 0; }

} // namespace GS

std::size_t std::hash<GS::Guid>::operator()(const GS::Guid& g) const noexcept {
    UInt64 a = (UInt64(g.data1) << 32) | (UInt64(g.data2) << 16) | g.data3, b;
    std::memcpy(&b, g.data4, 8);
    // The odd multiplier keeps two equal halves from simply cancelling in the XOR.
    return std::hash<UInt64>()(a ^ (b * 0x9E3779B97F4A7C15ull));
}
