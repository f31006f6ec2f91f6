#pragma once

#include <string>

// The error-reporting address (DSN), read from the settings file beside the add-on:
// "tavro.settings.json", a JSON object whose string member "errorReportingDsn" holds it.
// The address carries a key: it is handed to the reporting library only, never logged.
namespace ReportingSettings {

constexpr const char* FileName = "tavro.settings.json";
constexpr const char* DsnMember = "errorReportingDsn";

// Malformed: an address that is not of the form {http|https}://{key}[:{secret}]@{host}[:{port}]/
// [{path}/]{project id}; the reporting library would start with it and never send anything.
enum class Status { Found, NoFile, Unreadable, NotJson, NoAddress, Malformed };

struct Result {
    Status status = Status::NoFile;
    std::string dsn; // non-empty only with Status::Found
};

// folder ends with its separator.
Result ReadDsn(const std::string& folder);

} // namespace ReportingSettings
