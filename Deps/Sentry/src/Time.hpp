#pragma once

#include <string>

namespace TavroSentry {

// The current UTC time in RFC 3339 with milliseconds, such as "2026-01-31T12:00:00.123Z".
std::string Rfc3339Now();

} // namespace TavroSentry
