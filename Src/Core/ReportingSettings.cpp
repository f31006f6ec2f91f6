#include "Core/ReportingSettings.hpp"

#include "Data/JsonText.hpp"

#include <fstream>
#include <rapidjson/document.h>

namespace ReportingSettings {

namespace {

constexpr std::streamsize MaxFileBytes = 64 * 1024;

bool IsDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The address has the parts the reporting service needs: scheme, key, host, a numeric port when
// one is given, and a project id as the last path segment.
bool IsWellFormedDsn(const std::string& dsn) {
    std::string rest;
    if (dsn.rfind("https://", 0) == 0)
        rest = dsn.substr(8);
    else if (dsn.rfind("http://", 0) == 0)
        rest = dsn.substr(7);
    else
        return false;
    const std::size_t slash = rest.find('/');
    const std::size_t at = rest.find('@');
    if (slash == std::string::npos || at == std::string::npos || at > slash || at == 0 || rest[0] == ':')
        return false;
    const std::string host = rest.substr(at + 1, slash - at - 1);
    const std::size_t bracket = host.rfind(']');
    const std::size_t colon = host.rfind(':');
    if (host.empty() || host[0] == ':' ||
        (colon != std::string::npos && (bracket == std::string::npos || colon > bracket) &&
         !IsDigits(host.substr(colon + 1))))
        return false;
    std::string path = rest.substr(slash, rest.find_first_of("?#") - slash);
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return !path.empty() && path.back() != '/' && path.rfind('/') + 1 < path.size();
}

} // namespace

Result ReadDsn(const std::string& folder) {
    std::ifstream file(folder + FileName, std::ios::binary);
    if (!file)
        return {Status::NoFile, {}};
    std::string text(static_cast<std::size_t>(MaxFileBytes) + 1, '\0');
    file.read(text.data(), MaxFileBytes + 1);
    if (file.bad() || file.gcount() > MaxFileBytes)
        return {Status::Unreadable, {}};
    text.resize(static_cast<std::size_t>(file.gcount()));

    rapidjson::Document document;
    JsonParseError error;
    if (!JsonText::Parse(text.data(), text.size(), document, error) || !document.IsObject())
        return {Status::NotJson, {}};
    const auto member = document.FindMember(DsnMember);
    if (member == document.MemberEnd() || !member->value.IsString() || member->value.GetStringLength() == 0)
        return {Status::NoAddress, {}};
    std::string dsn(member->value.GetString(), member->value.GetStringLength());
    if (!IsWellFormedDsn(dsn))
        return {Status::Malformed, {}};
    return {Status::Found, std::move(dsn)};
}

} // namespace ReportingSettings
