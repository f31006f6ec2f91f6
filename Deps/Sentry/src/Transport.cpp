#include "Transport.hpp"

#include "sentry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <curl/curl.h>
#include <mutex>
#include <sstream>

namespace TavroSentry {

namespace {

constexpr std::chrono::milliseconds kDefaultRetry{60000};
constexpr long kConnectTimeoutMs = 5000;
constexpr long kTransferTimeoutMs = 15000;

std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Seconds as a non-negative decimal, or a negative value when the text is not one.
double ParseSeconds(const std::string& text) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || !std::isdigit(static_cast<unsigned char>(trimmed[0])))
        return -1.0;
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    return end != nullptr && *end == '\0' && value <= 86400.0 * 365 ? value : -1.0;
}

std::chrono::milliseconds FromSeconds(double seconds) {
    return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000.0));
}

bool CoversErrors(const std::string& categories) {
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

struct Response {
    std::string retryAfter;
    std::string rateLimits;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* response = static_cast<Response*>(user);
    const std::string line(data, size * count);
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        const std::string name = Lower(Trim(line.substr(0, colon)));
        if (name == "retry-after")
            response->retryAfter = Trim(line.substr(colon + 1));
        else if (name == "x-sentry-rate-limits")
            response->rateLimits = Trim(line.substr(colon + 1));
    }
    return size * count;
}

size_t OnBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* shouldAbort = static_cast<const std::function<bool()>*>(user);
    return (*shouldAbort)() ? 1 : 0;
}

} // namespace

std::chrono::milliseconds RetryDelay(const std::string& retryAfter, const std::string& rateLimits) {
    double longest = -1.0;
    std::stringstream quotas(rateLimits);
    std::string quota;
    while (std::getline(quotas, quota, ',')) {
        const auto colon = quota.find(':');
        const double seconds = ParseSeconds(quota.substr(0, colon));
        if (seconds < 0.0)
            continue;
        const std::string categories = colon == std::string::npos
                                           ? std::string()
                                           : quota.substr(colon + 1, quota.find(':', colon + 1) - colon - 1);
        if (CoversErrors(categories))
            longest = std::max(longest, seconds);
    }
    if (longest >= 0.0)
        return FromSeconds(longest);
    const double seconds = ParseSeconds(retryAfter);
    return seconds >= 0.0 ? FromSeconds(seconds) : kDefaultRetry;
}

SendResult PostEnvelope(const std::string& url, const std::string& authHeader, const std::string& body,
                        const std::function<bool()>& shouldAbort) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    SendResult result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return result;

    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-sentry-envelope");
    headers = curl_slist_append(headers, authHeader.c_str());
    headers = curl_slist_append(headers, "Expect:");

    Response response;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, SENTRY_SDK_USER_AGENT);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTransferTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &shouldAbort);

    if (curl_easy_perform(curl) == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200 && status < 300) {
            result.outcome = SendResult::Outcome::Delivered;
        } else if (status == 429) {
            result.outcome = SendResult::Outcome::RateLimited;
            result.retryAfter = RetryDelay(response.retryAfter, response.rateLimits);
        } else if (status >= 400 && status < 500) {
            result.outcome = SendResult::Outcome::Rejected;
        }
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace TavroSentry
