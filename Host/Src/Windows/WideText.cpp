/*
 * Converts between the wide texts of the Windows calls and byte strings.
 */
#include "WideText.hpp"

#include "UniString.hpp"

namespace WideText {

std::string ToUtf8(const wchar_t* text, std::size_t length) {
    std::u16string units;
    if (text != nullptr) {
        // A zero ends the text even before the given length; with ZeroTerminated, the largest
        // size_t, it is the zero that ends the loop.
        for (std::size_t i = 0; i < length && text[i] != 0; ++i)
            units.push_back(static_cast<char16_t>(text[i]));
    }
    return GS::EncodeUTF8(units);
}

std::wstring FromAscii(const std::string& text) {
    std::wstring out;
    for (unsigned char c : text)
        out += static_cast<wchar_t>(c);
    return out;
}

} // namespace WideText
