#pragma once

#include <string>

namespace TavroSentry {

// Envelope header line, item header with the payload's length in bytes, the payload.
std::string BuildEnvelope(const std::string& eventId, const std::string& eventJson);

// The envelope with "sent_at" added to its header line; unchanged when that line is not an object.
std::string WithSentAt(const std::string& envelope, const std::string& sentAt);

} // namespace TavroSentry
