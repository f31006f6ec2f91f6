/*
 * Splits a DSN into its parts and joins them again into the envelope URL and the authentication
 * header line. Parsing yields nothing unless key, host and project id are all non-empty.
 */
#include "Dsn.hpp"

#include "sentry.h"

#include <algorithm>
#include <cctype>

namespace TavroSentry {

namespace {

bool AllDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace

std::string Dsn::EnvelopeUrl() const {
    return scheme + "://" + host + path + "/api/" + projectId + "/envelope/";
}

std::string Dsn::AuthHeader() const {
    return "X-Sentry-Auth: Sentry sentry_key=" + publicKey +
           ", sentry_version=7, sentry_client=" SENTRY_SDK_USER_AGENT;
}

std::optional<Dsn> ParseDsn(const std::string& text) {
    Dsn dsn;
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos)
        return std::nullopt;
    dsn.scheme = text.substr(0, schemeEnd);
    if (dsn.scheme != "http" && dsn.scheme != "https")
        return std::nullopt;

    const std::string rest = text.substr(schemeEnd + 3);
    const auto at = rest.find('@');
    const auto slash = rest.find('/');
    if (at == std::string::npos || slash == std::string::npos || at > slash)
        return std::nullopt;

    const std::string userInfo = rest.substr(0, at);
    // Without a ':' find gives npos and the whole text is the key; a secret after it is dropped.
    dsn.publicKey = userInfo.substr(0, userInfo.find(':'));
    dsn.host = rest.substr(at + 1, slash - at - 1);

    std::string path = rest.substr(slash);
    path = path.substr(0, path.find_first_of("?#"));
    // Stopping at one character keeps the leading '/', so rfind below always finds a slash.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // "/a/b/42/" gives project id "42" and path "/a/b"; "/42" gives an empty path.
    const auto lastSlash = path.rfind('/');
    dsn.projectId = path.substr(lastSlash + 1);
    dsn.path = path.substr(0, lastSlash);

    if (dsn.publicKey.empty() || dsn.host.empty() || dsn.projectId.empty())
        return std::nullopt;
    // A host with ']' skips the port check, because the last colon in "[::1]" belongs to the
    // address; "host:" fails on its empty port.
    const auto colon = dsn.host.rfind(':');
    if (colon != std::string::npos && dsn.host.find(']') == std::string::npos &&
        !AllDigits(dsn.host.substr(colon + 1)))
        return std::nullopt;
    return dsn;
}

} // namespace TavroSentry
