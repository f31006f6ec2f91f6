#pragma once

#include "UniString.hpp"

#include <string>

// A text as the host program prints it: whole, each NUL written as \u0000, so that a printf line
// shows what follows it too.
std::string Printed(const std::string& text);
// The same for a host text, in UTF-8.
std::string Printed(const GS::UniString& text);
