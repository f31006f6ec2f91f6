#pragma once

#include "RateLimits.hpp"

#include <functional>
#include <string>

namespace TavroSentry {

struct SendResult {
    enum class Outcome {
        Answered, // any HTTP status; answer holds it and the rate-limit headers
        NoAnswer, // no connection, a broken transfer or a timeout
        Aborted,  // shouldAbort asked to give up
    };
    Outcome outcome = Outcome::NoAnswer;
    ServerAnswer answer;
};

// POSTs one envelope. shouldAbort is asked at least every 50 ms during the transfer.
SendResult PostEnvelope(const std::string& url, const std::string& authHeader, const std::string& body,
                        const std::function<bool()>& shouldAbort);

} // namespace TavroSentry
