#pragma once

#include <string>

namespace TavroSentry {

// The text without leading and trailing spaces, tabs and line ends.
std::string Trim(const std::string& text);

} // namespace TavroSentry
