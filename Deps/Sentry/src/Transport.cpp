#include "Transport.hpp"

#include "Text.hpp"
#include "sentry.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <mutex>

namespace TavroSentry {

namespace {

constexpr long kConnectTimeoutMs = 5000;
constexpr long kTransferTimeoutMs = 15000;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// curl passes one header line at a time, without a terminating zero. HTTP header names ignore
// case, so they are compared in lower case, and a line without a colon is skipped.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<ServerAnswer*>(user);
    const std::string line(data, size * count);
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        const std::string name = Lower(Trim(line.substr(0, colon)));
        if (name == "retry-after")
            answer->retryAfter = Trim(line.substr(colon + 1));
        else if (name == "x-sentry-rate-limits")
            answer->rateLimits = Trim(line.substr(colon + 1));
    }
    // Any other count would make curl end the transfer with a write error.
    return size * count;
}

// Without this callback curl would write the response to standard output.
size_t OnBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// How often a running transfer looks at shouldAbort: the bound on how late an abort comes,
// whatever the server sends (or does not send) meanwhile.
constexpr int kAbortCheckMs = 50;

// Runs the transfer, asking shouldAbort between waits of at most kAbortCheckMs.
CURLcode Perform(CURL* curl, const std::function<bool()>& shouldAbort) {
    CURLM* multi = curl_multi_init();
    if (multi == nullptr)
        return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi, curl);
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (true) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_RECV_ERROR;
            break;
        }
        if (running == 0) {
            int left = 0;
            const CURLMsg* message = curl_multi_info_read(multi, &left);
            code =
                message != nullptr && message->msg == CURLMSG_DONE ? message->data.result : CURLE_RECV_ERROR;
            break;
        }
        if (shouldAbort())
            break;
        curl_multi_poll(multi, nullptr, 0, kAbortCheckMs, nullptr);
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return code;
}

} // namespace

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
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.answer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);

    const CURLcode code = Perform(curl, shouldAbort);
    if (code == CURLE_OK) {
        result.outcome = SendResult::Outcome::Answered;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.answer.status);
    } else {
        result.outcome =
            code == CURLE_ABORTED_BY_CALLBACK ? SendResult::Outcome::Aborted : SendResult::Outcome::NoAnswer;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace TavroSentry
