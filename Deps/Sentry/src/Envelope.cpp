#include "Envelope.hpp"

namespace TavroSentry {

std::string BuildEnvelope(const std::string& eventId, const std::string& eventJson) {
    // The event id is a generated hexadecimal text; nothing here needs escaping.
    return "{\"event_id\":\"" + eventId +
           "\"}\n{\"type\":\"event\",\"length\":" + std::to_string(eventJson.size()) + "}\n" + eventJson +
           "\n";
}

std::string WithSentAt(const std::string& envelope, const std::string& sentAt) {
    constexpr const char* kSpace = " \t\r";
    const std::string header = envelope.substr(0, envelope.find('\n'));
    const auto open = header.find_first_not_of(kSpace);
    const auto close = header.find_last_not_of(kSpace);
    if (open == std::string::npos || header[open] != '{' || header[close] != '}' || close == open)
        return envelope;
    const bool empty = header.find_first_not_of(kSpace, open + 1) == close;
    // sentAt is a generated timestamp; nothing here needs escaping.
    const std::string member = std::string(empty ? "" : ",") + "\"sent_at\":\"" + sentAt + "\"";
    return envelope.substr(0, close) + member + envelope.substr(close);
}

} // namespace TavroSentry
