/*
 * Cuts a text down to the span between its first and last non-blank characters; blank text gives
 * an empty string.
 */
#include "Text.hpp"

namespace TavroSentry {

std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

} // namespace TavroSentry
