/*
 * Asks the web service over HTTPS which plugin versions may run and boils the reply down to one
 * yes or no. CheckVersionAllowed leads: HttpGet fetches the status and a body of limited length,
 * ParseVersionResponse picks the version texts from it, and IsVersionAtLeast compares them. Only a
 * status of 426 or a minimum above the running version refuses; failed requests, other statuses,
 * unreadable replies and malformed versions let the plugin continue. The request is synchronous,
 * so the caller waits for it.
 */
#include "Core/VersionCheck.hpp"

#include "Core/LoggableText.hpp"

#include "Core/AddOnVersion.hpp"
#include "Core/Logger.hpp"
#include "Core/WebAddresses.hpp"
#include "Data/JsonText.hpp"

#include "GSException.hpp"

#include <winhttp.h>

#include <algorithm>
#include <exception>
#include <rapidjson/document.h>

namespace {

const GS::UniString LogTag("VersionCheck");

constexpr const char* ServicePath = "/v1/plugins/check_version_allowed";
constexpr int TimeoutMs = 5000;
// Limits a single read, not the body as a whole.
constexpr DWORD ReadPiece = 4096;

void Info(const GS::UniString& message) {
    Logger::Info(LogTag, message);
}
void Warn(const GS::UniString& message) {
    Logger::Warning(LogTag, message);
}

// A text from the service as it may appear in a log line.
std::string Shown(const GS::UniString& text) {
    return LoggableText(VersionCheck::ToStdString(text), VersionCheck::MaxLoggedBodyBytes);
}

GS::UniString FromStd(const std::string& text) {
    return GS::UniString(text.c_str(), static_cast<USize>(text.size()), CC_Default);
}

// Closes what is open, innermost first.
struct Handles {
    // There is no destructor, so once a handle is open, each way out of HttpGet has to call
    // CloseAll.
    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;

    void CloseAll() {
        for (HINTERNET* handle : {&request, &connection, &session}) {
            if (*handle != nullptr) {
                // Clearing the handle makes a second CloseAll harmless, as happens when an
                // exception follows the first one in HttpGet.
                WinHttpCloseHandle(*handle);
                *handle = nullptr;
            }
        }
    }
};

// Reads the body piece by piece, at most one byte beyond the cap; false when it is longer
// than the cap, with the body cut to the cap.
bool ReadBody(HINTERNET request, std::string& body) {
    body.clear();
    while (true) {
        DWORD available = 0;
        // A failed query and the regular end of the body both leave with true; false is kept for a
        // body above the cap.
        if (!WinHttpQueryDataAvailable(request, &available) || available == 0)
            return true;
        // At least 1 here, because the body never exceeds the cap at the top of the loop. With a
        // cap of 100 and 100 bytes read, the room is 1, and that one byte proves the body too
        // long.
        const DWORD room = static_cast<DWORD>(VersionCheck::MaxBodyBytes + 1 - body.size());
        const DWORD wanted = std::min({available, ReadPiece, room});
        const std::size_t start = body.size();
        body.resize(start + wanted);
        DWORD read = 0;
        const BOOL ok = WinHttpReadData(request, body.data() + start, wanted, &read);
        // Drops the part of the buffer that was not filled; after a failed read that is the whole
        // new piece.
        body.resize(start + (ok ? read : 0));
        if (body.size() > VersionCheck::MaxBodyBytes) {
            body.resize(VersionCheck::MaxBodyBytes);
            return false;
        }
        if (!ok || read == 0)
            return true;
    }
}

// The decimal conversion of std::stoi: leading white space and a sign, at least one digit,
// the rest ignored; throws with its own description otherwise.
int ToInt(const std::string& part) {
    return std::stoi(part);
}

// Wide texts of the host's platform are UTF-16: one code unit per wide character.
void AppendAsUtf16(std::wstring& out, char32_t c) {
    // Characters beyond 0xFFFF need a surrogate pair. For 0x1F600 the rest is 0xF600, whose upper
    // bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (c >> 10));
        out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        return;
    }
    out += static_cast<wchar_t>(c);
}

} // namespace

// True means that a body within the cap was received, whatever the status. The status is also set
// when the body is too long and the result is false, which CheckVersionAllowed relies on to
// recognise a 426.
bool VersionCheck::HttpGet(const GS::UniString& host, const GS::UniString& userAgent, std::string& body,
                           UInt32& status) {
    Handles handles;
    try {
        const std::wstring agent = ToWideString(userAgent);
        handles.session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                      WINHTTP_NO_PROXY_BYPASS, 0);
        if (handles.session == nullptr) {
            Warn(GS::UniString("WinHttpOpen failed"));
            return false;
        }
        // The limit applies separately to name resolution, connecting, sending and receiving, so a
        // slow request can take longer than 5 seconds in all.
        WinHttpSetTimeouts(handles.session, TimeoutMs, TimeoutMs, TimeoutMs, TimeoutMs);

        handles.connection =
            WinHttpConnect(handles.session, ToWideString(host).c_str(), INTERNET_DEFAULT_HTTPS_PORT, 0);
        if (handles.connection == nullptr) {
            handles.CloseAll();
            Warn(GS::UniString("WinHttpConnect failed"));
            return false;
        }
        const std::wstring path = ToWideString(GS::UniString(ServicePath));
        // The secure flag is what turns on TLS; the HTTPS port given to WinHttpConnect does not do
        // so by itself.
        handles.request =
            WinHttpOpenRequest(handles.connection, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                               WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE);
        if (handles.request == nullptr) {
            handles.CloseAll();
            Warn(GS::UniString("WinHttpOpenRequest failed"));
            return false;
        }
        const std::wstring header = L"User-Agent: " + agent;
        // A length of -1 lets WinHTTP measure the zero-terminated header itself.
        WinHttpAddRequestHeaders(handles.request, header.c_str(), static_cast<DWORD>(-1),
                                 WINHTTP_ADDREQ_FLAG_ADD);

        // The response must have been received before the status or the body can be queried, and
        // the second call runs only if sending succeeded.
        if (!WinHttpSendRequest(handles.request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                                0, 0) ||
            !WinHttpReceiveResponse(handles.request, nullptr)) {
            // Read before anything else, since logging or closing handles may overwrite the
            // thread's last error.
            const DWORD error = GetLastError();
            Warn(GS::UniString::Printf("WinHTTP request/response failed with error: %d",
                                       static_cast<int>(error)));
            handles.CloseAll();
            return false;
        }

        DWORD statusCode = 0;
        DWORD size = sizeof statusCode;
        // The number flag delivers the status as an integer instead of text. If the query fails,
        // the status 0 matches neither 426 nor 200, so the plugin continues.
        if (!WinHttpQueryHeaders(handles.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                 WINHTTP_HEADER_NAME_BY_INDEX, &statusCode, &size, WINHTTP_NO_HEADER_INDEX))
            statusCode = 0;
        status = statusCode;

        const bool withinCap = ReadBody(handles.request, body);
        handles.CloseAll();
        if (!withinCap) {
            Warn(GS::UniString::Printf("Response body is longer than %u bytes",
                                       static_cast<unsigned>(MaxBodyBytes)));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Warn(GS::UniString::Printf("Exception in Windows HTTP request: %s", e.what()));
    } catch (const GS::GSException& e) {
        Warn(GS::UniString::Printf("Exception in Windows HTTP request: %T", e.GetMessage().ToPrintf()));
    } catch (...) {
        Warn(GS::UniString("Unknown exception in Windows HTTP request"));
    }
    handles.CloseAll();
    return false;
}

// Only minimumVersionAllowed is required. The response is left untouched until that member has
// been found to be a string.
bool VersionCheck::ParseVersionResponse(const std::string& body, VersionResponse& response) {
    rapidjson::Document document;
    JsonParseError error;
    if (!JsonText::Parse(body.data(), body.size(), document, error)) {
        Warn(GS::UniString("JSON parse error at offset ") + FromStd(std::to_string(error.offset)) +
             GS::UniString(": ") + error.message);
        return false;
    }
    // The object test has to come first, because RapidJSON allows member lookups on objects only.
    if (!document.IsObject() || !document.HasMember("minimumVersionAllowed") ||
        !document["minimumVersionAllowed"].IsString()) {
        Warn(GS::UniString("Missing or invalid 'minimumVersionAllowed' field in response"));
        return false;
    }
    // A member that is absent or not a string becomes an empty text; for latestVersion the caller
    // then skips the update notice.
    auto text = [&](const char* name) {
        const auto member = document.FindMember(name);
        if (member == document.MemberEnd() || !member->value.IsString())
            return GS::UniString();
        return FromStd(std::string(member->value.GetString(), member->value.GetStringLength()));
    };
    response.minimumVersionAllowed = text("minimumVersionAllowed");
    response.latestVersion = text("latestVersion");
    response.pluginVersion = text("pluginVersion");
    return true;
}

bool VersionCheck::IsVersionAtLeast(const GS::UniString& version, const GS::UniString& reference) {
    const GS::Array<std::string> current = SplitString(ToStdString(version), '.');
    const GS::Array<std::string> minimum = SplitString(ToStdString(reference), '.');
    if (current.GetSize() != 3 || minimum.GetSize() != 3) {
        Warn(GS::UniString::Printf("Invalid version format: current=%s, minimum=%s - assuming valid",
                                   Shown(version).c_str(), Shown(reference).c_str()));
        return true;
    }
    try {
        for (UIndex i = 0; i < 3; ++i) {
            // Trailing text in a part is ignored, so "3-beta" counts as 3; a part without a
            // leading number throws and ends in the handler below.
            const int mine = ToInt(current[i]);
            const int theirs = ToInt(minimum[i]);
            if (mine != theirs)
                return mine > theirs;
        }
        return true;
    } catch (const std::exception& e) {
        Warn(GS::UniString::Printf("Error parsing version numbers: %s - assuming valid", e.what()));
        return true;
    }
}

// An empty part between two separators is kept, but a separator at the end adds none: "1..3" and
// "1.2.3." both give three parts, and an empty text gives none.
GS::Array<std::string> VersionCheck::SplitString(const std::string& text, char separator) {
    GS::Array<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        parts.Push(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string VersionCheck::ToStdString(const GS::UniString& text) {
    const GS::UniString::CStr bytes = text.ToCStr();
    return std::string(bytes.Get(), bytes.GetLength());
}

// Decodes the bytes strictly as UTF-8. One malformed sequence makes the whole result empty, so a
// caller never gets a partly converted text.
std::wstring VersionCheck::ToWideString(const GS::UniString& text) {
    const std::string bytes = ToStdString(text);
    std::wstring out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The leading bits of the first byte tell the length of the sequence; 0 marks a byte that
        // cannot start one.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > bytes.size())
            return {};
        // Keeps only the payload bits of the first byte, then adds six from each following byte.
        // For E2 82 AC the value grows from 0x2 to 0x82 and then to 0x20AC.
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return {};
            c = (c << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, this rejects overlong forms: C0 80 decodes to 0, below the
        // 0x80 that two bytes must reach. Surrogates and values above 0x10FFFF are refused as
        // well.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return {};
        AppendAsUtf16(out, c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

bool VersionCheck::CheckVersionAllowed() {
    try {
        const GS::UniString version(AddOnVersion::Text);
        const GS::UniString host(WebAddresses::ApiHost);
        Info(GS::UniString("Starting version check..."));
        Info(GS::UniString::Printf("Current plugin version: %s", AddOnVersion::Text));
        Info(GS::UniString::Printf("Checking version at: %s%s", WebAddresses::ApiHost, ServicePath));

        std::string body;
        UInt32 status = 0;
        // If the request fails before a status arrives, status keeps its 0 and the test for 426
        // does not apply.
        const bool received = HttpGet(
            host, GS::UniString::Printf("Tavro-Archicad-plugin/%s", AddOnVersion::Text), body, status);
        // A refusal needs no body: a 426 counts even when its body was too long to read whole.
        if (status == 426) {
            Logger::Error(LogTag, GS::UniString::Printf(
                                      "Server returned 426: Plugin version is not allowed (response: %s)",
                                      LoggableText(body, MaxLoggedBodyBytes).c_str()));
            return false;
        }
        if (!received) {
            Warn(GS::UniString("HTTP request failed - allowing plugin to continue"));
            return true;
        }
        if (status != 200) {
            Warn(GS::UniString::Printf("Unexpected HTTP status %d - allowing plugin to continue",
                                       static_cast<int>(status)));
            return true;
        }
        VersionResponse response;
        if (!ParseVersionResponse(body, response)) {
            Warn(GS::UniString("Failed to parse response - allowing plugin to continue"));
            return true;
        }
        Info(GS::UniString::Printf("Minimum version allowed: %s",
                                   Shown(response.minimumVersionAllowed).c_str()));
        if (!IsVersionAtLeast(version, response.minimumVersionAllowed)) {
            Logger::Error(LogTag, GS::UniString::Printf(
                                      "Plugin version %s is below minimum required version %s",
                                      AddOnVersion::Text, Shown(response.minimumVersionAllowed).c_str()));
            return false;
        }
        // A newer release is only announced in the log and does not change the answer.
        if (!response.latestVersion.IsEmpty()) {
            if (IsVersionAtLeast(version, response.latestVersion))
                Info(GS::UniString("Plugin is up to date"));
            else
                Info(GS::UniString::Printf("New version available: %s (current: %s)",
                                           Shown(response.latestVersion).c_str(), AddOnVersion::Text));
        }
        Info(GS::UniString("Version check completed successfully"));
        return true;
    } catch (const std::exception& e) {
        Warn(GS::UniString::Printf("Exception during version check: %s - allowing plugin to continue",
                                   e.what()));
    } catch (const GS::GSException& e) {
        Warn(GS::UniString::Printf("Exception during version check: %T - allowing plugin to continue",
                                   e.GetMessage().ToPrintf()));
    } catch (...) {
        Warn(GS::UniString("Unknown exception during version check - allowing plugin to continue"));
    }
    // Reached only after one of the handlers above: an exception never blocks the plugin.
    return true;
}
