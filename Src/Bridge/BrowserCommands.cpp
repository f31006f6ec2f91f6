#include "Bridge/BrowserCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Core/LoggableText.hpp"
#include "Core/Logger.hpp"
#include "UI/BrowserPalette.hpp"

#include "Windows.h"

#include <string>

namespace JSCommands {

namespace {

const char* const kTag = "BrowserCommands";

constexpr USize kMaxUrlLength = 2048;

// Control characters and blanks have no place in an address handed to the shell.
bool IsControlOrBlank(GS::UniChar c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsAcceptedUrl(const GS::UniString& url) {
    if (url.GetLength() > kMaxUrlLength)
        return false;
    GS::UniString lower = url.ToLowerCase();
    if (!lower.BeginsWith(GS::UniString("http://")) && !lower.BeginsWith(GS::UniString("https://")))
        return false;
    for (GS::UniChar c : url.Units())
        if (IsControlOrBlank(c))
            return false;
    return true;
}

} // namespace

GS::Ref<JS::Base> BrowserCommands::LaunchBrowser(GS::Ref<JS::Base> argument) {
    GS::UniString url = JSCommandWrapper::GetStringParameter(argument);
    Logger::Debug(kTag, GS::UniString("Attempting to launch URL: ") + url);
    if (!IsAcceptedUrl(url)) {
        std::string shown = LoggableText(url.ToCStr(0, MaxUSize, CC_UTF8).Get(), kMaxUrlLength);
        Logger::Warning(kTag, GS::UniString("Invalid URL rejected: ") + GS::UniString(shown.c_str(), CC_UTF8));
        return JSCommandWrapper::CreateErrorResponse(
            GS::UniString("Invalid URL: Must start with http:// or https://"));
    }
    if (!OpenInDefaultBrowser(url))
        return JSCommandWrapper::CreateErrorResponse(
            GS::UniString("Failed to launch browser. Please check your system's default browser settings."));
    Logger::Info(kTag, "Successfully launched browser");
    return JSCommandWrapper::CreateSuccessResponse(GS::UniString("Browser launched"));
}

bool BrowserCommands::OpenInDefaultBrowser(const GS::UniString& url) {
    std::wstring wideUrl(url.Units().begin(), url.Units().end());
    HINSTANCE result = ShellExecuteW(nullptr, L"open", wideUrl.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    auto code = reinterpret_cast<INT_PTR>(result);
    if (code > 32)
        return true;
    Logger::Warning(kTag, GS::UniString::Printf(GS::UniString("ShellExecuteW failed with code: %d"),
                                                static_cast<int>(code)));
    return false;
}

GS::Ref<JS::Base> BrowserCommands::CloseBrowserPalette(GS::Ref<JS::Base>) {
    Logger::Debug(kTag, "JavaScript requested to close BrowserPalette");
    if (BrowserPalette::HasInstance()) {
        BrowserPalette::GetInstance().Hide();
        Logger::Info(kTag, "BrowserPalette closed via JavaScript command");
        return JSCommandWrapper::CreateSuccessResponse(GS::UniString("BrowserPalette closed"));
    }
    Logger::Debug(kTag, "BrowserPalette does not exist, nothing to close");
    return JSCommandWrapper::CreateSuccessResponse(GS::UniString("BrowserPalette already closed"));
}

} // namespace JSCommands
