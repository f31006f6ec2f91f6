#pragma once

#include "UniString.hpp"

#include <cstddef>
#include <string>

// Outside text made fit for a log line: cut to maxBytes (then "..." follows), every control
// character replaced by a blank, so that it can neither break the line nor run on unbounded.
std::string LoggableText(const std::string& text, std::size_t maxBytes);

// The most of any one page text that a log line or a reported event quotes, in UTF-16 units.
constexpr USize MaxLoggedPageText = 256;

// A page text as a log line quotes it: cut to MaxLoggedPageText units (never inside a surrogate
// pair; then "..." follows), every control character replaced by a blank.
GS::UniString LoggableText(const GS::UniString& text);
