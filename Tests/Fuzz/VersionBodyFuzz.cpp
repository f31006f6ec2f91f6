// The version service's answer body: reading it, comparing the versions it names and logging it as
// a refusal must come back, whatever the body holds.

#include "Core/AddOnVersion.hpp"
#include "Core/LoggableText.hpp"
#include "Core/VersionCheck.hpp"

#include "HostDriver.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    LoggableText(body, VersionCheck::MaxLoggedBodyBytes);
    VersionCheck::VersionResponse response;
    if (VersionCheck::ParseVersionResponse(body, response)) {
        const GS::UniString own(AddOnVersion::Text);
        VersionCheck::IsVersionAtLeast(own, response.minimumVersionAllowed);
        VersionCheck::IsVersionAtLeast(own, response.latestVersion);
    }
    HostDriver::ResetHost(); // the report window keeps every line
    return 0;
}
