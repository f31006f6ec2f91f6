#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace TavroSentry {

// What one answer of the server says about sending events (the "error" category).
struct ServerAnswer {
    long status = 0;
    std::optional<std::string> rateLimits; // X-Sentry-Rate-Limits, when the answer has it
    std::optional<std::string> retryAfter; // Retry-After, when the answer has it
};

// How long the answer holds back events, at most a day; zero when it does not.
// X-Sentry-Rate-Limits, when present, decides alone: the longest of its quotas that covers the
// error or default category, or all categories. Without it, Retry-After in seconds applies, and a
// 429 that has neither holds back for 60 seconds.
std::chrono::milliseconds EventHoldBack(const ServerAnswer& answer);

} // namespace TavroSentry
