/*
 * Splits an envelope at its first two newlines, then takes the payload by the length the item line
 * declares, not by searching for another newline. A false result can leave the envelope partly
 * filled.
 */
#include "SentryEnvelope.hpp"

namespace TavroTest {

bool ParseSentryEnvelope(const std::string& text, SentryEnvelope& envelope) {
    const auto first = text.find('\n');
    const auto second = first == std::string::npos ? first : text.find('\n', first + 1);
    if (second == std::string::npos)
        return false;
    envelope.header.Parse(text.substr(0, first).c_str());
    envelope.item.Parse(text.substr(first + 1, second - first - 1).c_str());
    if (envelope.header.HasParseError() || envelope.item.HasParseError() || !envelope.item.IsObject() ||
        !envelope.item.HasMember("length") || !envelope.item["length"].IsUint64())
        return false;
    const size_t length = envelope.item["length"].GetUint64();
    if (second + 1 + length > text.size())
        return false;
    envelope.payload = text.substr(second + 1, length);
    const std::string rest = text.substr(second + 1 + length);
    // Nothing or a single newline may follow the payload; a second item makes the parse fail.
    if (rest != "\n" && !rest.empty())
        return false;
    envelope.event.Parse(envelope.payload.c_str());
    return !envelope.event.HasParseError() && envelope.event.IsObject();
}

} // namespace TavroTest
