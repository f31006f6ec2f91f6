#include "Core/LoggableText.hpp"

std::string LoggableText(const std::string& text, std::size_t maxBytes) {
    std::string out = text.substr(0, maxBytes);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    if (text.size() > maxBytes)
        out += "...";
    return out;
}

GS::UniString LoggableText(const GS::UniString& text) {
    std::u16string units = text.Units().substr(0, MaxLoggedPageText);
    const bool cut = units.size() < text.GetLength();
    if (cut && !units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF)
        units.pop_back();
    for (char16_t& unit : units)
        if (unit < 0x20 || unit == 0x7F)
            unit = u' ';
    if (cut)
        units += u"...";
    return GS::UniString(units);
}
