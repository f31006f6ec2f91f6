#pragma once

#include <string>

namespace TavroSentry {

// Envelope header line, item header with the payload's length in bytes, the payload.
std::string BuildEnvelope(const std::string& eventId, const std::string& eventJson);

} // namespace TavroSentry
