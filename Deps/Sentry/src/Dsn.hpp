#pragma once

#include <optional>
#include <string>

namespace TavroSentry {

// {scheme}://{public_key}[:{secret}]@{host}[:{port}]/[{path}/]{project_id}
struct Dsn {
    std::string scheme;
    std::string publicKey;
    std::string host; // with the port when one is given
    std::string path; // "" or "/prefix"
    std::string projectId;

    std::string EnvelopeUrl() const;
    std::string AuthHeader() const; // the whole "X-Sentry-Auth: ..." line
};

std::optional<Dsn> ParseDsn(const std::string& text);

} // namespace TavroSentry
