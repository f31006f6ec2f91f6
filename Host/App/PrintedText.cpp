/*
 * Builds printable text in one pass over the bytes; the overload for host strings converts to
 * UTF-8 and reuses that pass.
 */
#include "PrintedText.hpp"

std::string Printed(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\0')
            out += "\\u0000";
        else
            out += c;
    }
    return out;
}

std::string Printed(const GS::UniString& text) {
    const GS::UniString::CStr utf8 = text.ToCStr(0, MaxUSize, CC_UTF8);
    return Printed(std::string(utf8.Get(), utf8.GetLength()));
}
