#include "Envelope.hpp"

namespace TavroSentry {

std::string BuildEnvelope(const std::string& eventId, const std::string& eventJson) {
    // The event id is a generated hexadecimal text; nothing here needs escaping.
    return "{\"event_id\":\"" + eventId +
           "\"}\n{\"type\":\"event\",\"length\":" + std::to_string(eventJson.size()) + "}\n" + eventJson +
           "\n";
}

} // namespace TavroSentry
