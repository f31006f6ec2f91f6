#include "Bridge/BrowserCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Core/LoggableText.hpp"
#include "Core/Logger.hpp"
#include "UI/BrowserPalette.hpp"

#include "Windows.h"

#include <string>
#include <utility>

namespace JSCommands {

namespace {

const char* const kTag = "BrowserCommands";

// Serves as the limit for an accepted address, where 2048 itself still passes, and as the bound
// given to LoggableText for a refused one.
constexpr USize kMaxUrlLength = 2048;

// Control characters and blanks have no place in an address handed to the shell.
bool IsControlOrBlank(char32_t c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Unicode's format characters (category Cf, with the unassigned rest of U+2060..U+206F): invisible,
// yet some turn the text around them (U+202E writes it right to left), so that an address holding
// one can pass for another.
bool IsFormatCharacter(char32_t c) {
    static constexpr std::pair<char32_t, char32_t> ranges[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    };
    for (const auto& [first, last] : ranges)
        if (c >= first && c <= last)
            return true;
    return false;
}

const char* const kSchemeRefusal = "Invalid URL: Must start with http:// or https://";
const char* const kCharacterRefusal =
    "Invalid URL: Must not contain blanks, control characters or invisible format characters";

// True when the address has a host after its scheme: the authority (up to the first "/", "?" or
// "#") without its user part and port is not empty.
bool HasHost(const GS::UniString& lower) {
    const USize schemeEnd = lower.FindFirst(GS::UniString("://")) + 3;
    std::u16string authority = lower.Units().substr(schemeEnd);
    authority = authority.substr(0, authority.find_first_of(u"/?#"));
    const std::size_t at = authority.rfind(u'@');
    if (at != std::u16string::npos)
        authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == u'[')
        return authority.size() > 2 && authority.find(u']') != std::u16string::npos &&
               authority.find(u']') > 1;
    const std::size_t colon = authority.find(u':');
    if (colon != std::u16string::npos)
        authority.erase(colon);
    return !authority.empty();
}

// The refusal text for the address, or nullptr when it is accepted. Blanks, control and format
// characters are refused because a browser's command line could split or disguise the address.
const char* RefusalOf(const GS::UniString& url) {
    if (url.GetLength() > kMaxUrlLength)
        return kSchemeRefusal;
    GS::UniString lower = url.ToLowerCase();
    if (!lower.BeginsWith(GS::UniString("http://")) && !lower.BeginsWith(GS::UniString("https://")))
        return kSchemeRefusal;
    const std::u16string& units = url.Units();
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (IsControlOrBlank(c) || IsFormatCharacter(c))
            return kCharacterRefusal;
    }
    return HasHost(lower) ? nullptr : kSchemeRefusal;
}

// The refused address as its warning shows it: whole (NUL included), cut and cleaned for the log.
GS::UniString ShownUrl(const GS::Ref<JS::Base>& argument, const GS::UniString& url) {
    // A JS::Value of another type, such as a number, gets a fixed phrase, because the text read
    // from it would not show what the page sent.
    auto value = GS::DynamicCast<JS::Value>(argument);
    if (value != nullptr && value->GetType() != JS::Value::STRING)
        return GS::UniString("(the address argument is not a text)");
    const GS::UniString::CStr utf8 = url.ToCStr(0, MaxUSize, CC_UTF8);
    const std::string shown = LoggableText(std::string(utf8.Get(), utf8.GetLength()), kMaxUrlLength);
    return GS::UniString(shown.c_str(), static_cast<USize>(shown.size()), CC_UTF8);
}

} // namespace

GS::Ref<JS::Base> BrowserCommands::LaunchBrowser(GS::Ref<JS::Base> argument) {
    GS::UniString url = JSCommandWrapper::GetStringParameter(argument);
    Logger::Debug(kTag, GS::UniString("Attempting to launch URL: ") + LoggableText(url));
    if (const char* refusal = RefusalOf(url)) {
        Logger::Warning(kTag, GS::UniString("Invalid URL rejected: ") + ShownUrl(argument, url));
        return JSCommandWrapper::CreateErrorResponse(GS::UniString(refusal));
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
    // The returned handle is really a number, and ShellExecuteW signals success by a value above
    // 32. So 33 counts as opened, while 2 is logged as the failure code.
    if (code > 32)
        return true;
    Logger::Warning(kTag, GS::UniString::Printf(GS::UniString("ShellExecuteW failed with code: %d"),
                                                static_cast<int>(code)));
    return false;
}

GS::Ref<JS::Base> BrowserCommands::CloseBrowserPalette(GS::Ref<JS::Base>) {
    Logger::Debug(kTag, "JavaScript requested to close BrowserPalette");
    // GetInstance is reached only once an instance is known to exist.
    if (BrowserPalette::HasInstance()) {
        BrowserPalette::GetInstance().Hide();
        Logger::Info(kTag, "BrowserPalette closed via JavaScript command");
        return JSCommandWrapper::CreateSuccessResponse(GS::UniString("BrowserPalette closed"));
    }
    Logger::Debug(kTag, "BrowserPalette does not exist, nothing to close");
    // A palette that does not exist still counts as success, so the page can repeat the command
    // without getting an error.
    return JSCommandWrapper::CreateSuccessResponse(GS::UniString("BrowserPalette already closed"));
}

} // namespace JSCommands
