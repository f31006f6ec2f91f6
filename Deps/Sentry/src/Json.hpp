#pragma once

#include "sentry.h"

#include <string>

namespace TavroSentry {

// Compact JSON of a value; non-finite doubles are written as null.
std::string ToJson(sentry_value_t value);

} // namespace TavroSentry
