/*
 * Loads the settings file whole into memory, parses it and reports each way of failing as its own
 * status.
 */
#include "Core/ReportingSettings.hpp"

#include "Data/JsonText.hpp"

#include <fstream>
#include <rapidjson/document.h>

namespace ReportingSettings {

namespace {

constexpr std::streamsize MaxFileBytes = 64 * 1024;

} // namespace

Result ReadDsn(const std::string& folder) {
    std::ifstream file(folder + FileName, std::ios::binary);
    if (!file)
        return {Status::NoFile, {}};
    // One byte more than the limit is requested: 65536 bytes pass, while a count of 65537 shows
    // that the file is too long.
    std::string text(static_cast<std::size_t>(MaxFileBytes) + 1, '\0');
    file.read(text.data(), MaxFileBytes + 1);
    // A file shorter than the request sets the fail bit as well, so only bad() tells a real read
    // error.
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
    return {Status::Found, std::string(member->value.GetString(), member->value.GetStringLength())};
}

} // namespace ReportingSettings
