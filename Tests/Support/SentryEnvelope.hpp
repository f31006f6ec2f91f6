#pragma once

#include <rapidjson/document.h>
#include <string>
#include <vector>

namespace TavroTest {

// An error-reporting envelope split into its three lines, each parsed.
struct SentryEnvelope {
    rapidjson::Document header;
    rapidjson::Document item;
    rapidjson::Document event;
    std::string payload;
};

// False when the text is not a single-item envelope whose item length matches its payload.
bool ParseSentryEnvelope(const std::string& text, SentryEnvelope& envelope);

} // namespace TavroTest
