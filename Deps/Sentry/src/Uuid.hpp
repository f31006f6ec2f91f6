#pragma once

#include "sentry.h"

#include <string>

namespace TavroSentry {

sentry_uuid_t NewUuid();                         // random, version 4
std::string UuidText(const sentry_uuid_t& uuid); // hyphenated, lower case
bool ParseUuid(const char* text, sentry_uuid_t& out);

} // namespace TavroSentry
