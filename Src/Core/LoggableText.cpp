/*
 * Cuts before it cleans, so the loop visits at most maxBytes bytes; the three dots come on top of
 * that limit.
 */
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
