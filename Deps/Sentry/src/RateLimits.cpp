/*
 * Reduces one HTTP answer to a waiting time for events. The quota header is cut into quotas whose
 * seconds and categories are judged separately, and the result travels as fractional seconds until
 * EventHoldBack turns it into whole milliseconds. Nothing is remembered between calls, so the
 * caller has to add the time to its own clock.
 */
#include "RateLimits.hpp"

#include "Text.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace TavroSentry {

namespace {

constexpr double kDefaultSeconds = 60.0;
constexpr double kLongestSeconds = 86400.0;

// Seconds as a non-negative decimal, capped at a day; nothing when the text is not one.
std::optional<double> ParseSeconds(const std::string& text) {
    const std::string trimmed = Trim(text);
    // strtod alone would also accept a sign, "inf" or "nan", so the first character must be a
    // digit.
    if (trimmed.empty() || !std::isdigit(static_cast<unsigned char>(trimmed[0])))
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    // Leftover characters reject the whole text: "60s" gives nothing.
    if (end == nullptr || *end != '\0')
        return std::nullopt;
    return std::min(value, kLongestSeconds);
}

bool CoversEvents(const std::string& categories) {
    if (Trim(categories).empty())
        return true;
    std::stringstream list(categories);
    std::string category;
    while (std::getline(list, category, ';')) {
        category = Trim(category);
        if (category == "error" || category == "default")
            return true;
    }
    return false;
}

// "<seconds>:<categories>:<scope>[:...]" quotas separated by commas.
double LongestQuotaForEvents(const std::string& header) {
    double longest = 0.0;
    std::stringstream quotas(header);
    std::string quota;
    while (std::getline(quotas, quota, ',')) {
        const auto colon = quota.find(':');
        const std::optional<double> seconds = ParseSeconds(quota.substr(0, colon));
        if (!seconds)
            continue;
        // In "60:error;default:org" the colons are at 2 and 16, so 13 characters are taken:
        // "error;default". Without a second colon the length becomes huge and substr stops at the
        // end of the text.
        const std::string categories = colon == std::string::npos
                                           ? std::string()
                                           : quota.substr(colon + 1, quota.find(':', colon + 1) - colon - 1);
        if (CoversEvents(categories))
            longest = std::max(longest, *seconds);
    }
    return longest;
}

double HoldBackSeconds(const ServerAnswer& answer) {
    if (answer.rateLimits)
        return LongestQuotaForEvents(*answer.rateLimits);
    if (answer.retryAfter) {
        // A Retry-After that is not a number falls through to the status.
        if (const std::optional<double> seconds = ParseSeconds(*answer.retryAfter))
            return *seconds;
    }
    return answer.status == 429 ? kDefaultSeconds : 0.0;
}

} // namespace

std::chrono::milliseconds EventHoldBack(const ServerAnswer& answer) {
    return std::chrono::milliseconds(static_cast<int64_t>(HoldBackSeconds(answer) * 1000.0));
}

} // namespace TavroSentry
