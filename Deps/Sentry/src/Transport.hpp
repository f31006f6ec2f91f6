#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace TavroSentry {

struct SendResult {
    enum class Outcome {
        Delivered,   // 2xx: the envelope can go
        Rejected,    // another 4xx: the server will never take it
        RateLimited, // 429: keep it and wait for retryAfter
        Failed,      // no answer or 5xx: keep it for a later run
    };
    Outcome outcome = Outcome::Failed;
    std::chrono::milliseconds retryAfter{0};
};

// The wait a 429 asks for: the longest X-Sentry-Rate-Limits quota that covers error events,
// else Retry-After in seconds, else 60 seconds.
std::chrono::milliseconds RetryDelay(const std::string& retryAfter, const std::string& rateLimits);

// POSTs one envelope. shouldAbort is polled during the transfer.
SendResult PostEnvelope(const std::string& url, const std::string& authHeader, const std::string& body,
                        const std::function<bool()>& shouldAbort);

} // namespace TavroSentry
