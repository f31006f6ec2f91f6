#pragma once

#include <cstddef>
#include <string>

// Outside text made fit for a log line: cut to maxBytes (then "..." follows), every control
// character replaced by a blank, so that it can neither break the line nor run on unbounded.
std::string LoggableText(const std::string& text, std::size_t maxBytes);
