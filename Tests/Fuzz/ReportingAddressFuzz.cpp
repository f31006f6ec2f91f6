// The error-reporting address (DSN) parser: any text gives an address or none without failing.
// Oracle: an address it gives has an http or https scheme, a key, a host and a project, each free
// of the separators around it; its envelope address joins them; the text rebuilt from them reads
// back to the same address.

#include "Dsn.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

bool Free(const std::string& text, const char* separators) {
    return text.find_first_of(separators) == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto dsn = TavroSentry::ParseDsn(text);
    if (!dsn)
        return 0;
    Check(dsn->scheme == "http" || dsn->scheme == "https");
    Check(text.rfind(dsn->scheme + "://" + dsn->publicKey, 0) == 0);
    Check(!dsn->publicKey.empty() && Free(dsn->publicKey, ":@/"));
    Check(!dsn->host.empty() && Free(dsn->host, "/"));
    Check(!dsn->projectId.empty() && Free(dsn->projectId, "/?#"));
    Check(dsn->path.empty() || (dsn->path[0] == '/' && Free(dsn->path, "?#")));
    Check(dsn->EnvelopeUrl() ==
          dsn->scheme + "://" + dsn->host + dsn->path + "/api/" + dsn->projectId + "/envelope/");
    const auto again =
        TavroSentry::ParseDsn(dsn->scheme + "://" + dsn->publicKey + "@" + dsn->host + dsn->path + "/" + dsn->projectId);
    Check(again && again->scheme == dsn->scheme && again->publicKey == dsn->publicKey && again->host == dsn->host &&
          again->path == dsn->path && again->projectId == dsn->projectId);
    return 0;
}
