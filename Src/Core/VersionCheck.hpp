#pragma once

#include "Array.hpp"
#include "UniString.hpp"

#include <string>

// Asks the maker's version service whether this add-on version may still be used. Fails open:
// only status 426 or a minimum version above the add-on's own refuses it.
class VersionCheck {
public:
    struct VersionResponse {
        GS::UniString minimumVersionAllowed;
        GS::UniString pluginVersion;
        GS::UniString latestVersion;
    };

    // Reading stops at this many bytes; a longer body counts as a failed request, but its status is
    // kept, so that a 426 still refuses.
    static constexpr std::size_t MaxBodyBytes = 64 * 1024;
    // The part of a 426 body that goes into the error line.
    static constexpr std::size_t MaxLoggedBodyBytes = 256;

    static bool CheckVersionAllowed();
    static bool HttpGet(const GS::UniString& host, const GS::UniString& userAgent, std::string& body,
                        UInt32& status);
    static bool ParseVersionResponse(const std::string& body, VersionResponse& response);
    static bool IsVersionAtLeast(const GS::UniString& version, const GS::UniString& reference);
    static GS::Array<std::string> SplitString(const std::string& text, char separator);
    static std::string ToStdString(const GS::UniString& text);
    static std::wstring ToWideString(const GS::UniString& text);
};
