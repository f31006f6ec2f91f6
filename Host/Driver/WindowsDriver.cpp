/*
 * Forwards the driver's controls to the modules that stand behind the Windows functions, and turns
 * their records into the driver's own plain structures. Nothing is stored here: shell and sleep
 * behaviour goes to WindowsCalls, names and limits go through WindowsSettings::Update, and the
 * HTTP records come from WinHttpLedger.
 */
#include "WindowsDriver.hpp"

#include "UniString.hpp"
#include "Windows/WinHttpLedger.hpp"
#include "Windows/WindowsCalls.hpp"
#include "Windows/WindowsSettings.hpp"
#include "winhttp.h"

namespace HostDriver {

namespace {

std::string UTF8(const std::u16string& units) {
    return GS::EncodeUTF8(units);
}

} // namespace

void SetShellExecuteResult(INT_PTR result) {
    WindowsCalls::SetShellResult(result);
}

std::vector<ShellLaunch> ShellLaunches() {
    std::vector<ShellLaunch> launches;
    // Fields are matched to ShellLaunch by position; the four texts are converted from UTF-16 on
    // the way.
    for (const auto& l : WindowsCalls::ShellLaunches())
        launches.push_back({UTF8(l.operation), UTF8(l.file), UTF8(l.parameters), UTF8(l.directory),
                            l.showCommand, l.hasOwner});
    return launches;
}

void SetSleepWaits(bool waits) {
    WindowsCalls::SetSleepWaits(waits);
}
std::vector<DWORD> SleepCalls() {
    return WindowsCalls::Sleeps();
}

void SetComputerName(std::optional<std::string> name) {
    // The lambda refers to the parameter and moves from it, so it must run before this function
    // returns and no more than once.
    WindowsSettings::Update([&](WindowsSettings::Settings& s) { s.computerName = std::move(name); });
}

void SetModuleFileName(std::optional<std::string> path) {
    WindowsSettings::Update([&](WindowsSettings::Settings& s) { s.moduleFileName = std::move(path); });
}

void MapHostName(const std::string& name, std::uint16_t port) {
    // Mapping a name again replaces its earlier port.
    WindowsSettings::Update([&](WindowsSettings::Settings& s) { s.hostMap[name] = port; });
}

void LimitHttpTimeouts(int milliseconds) {
    WindowsSettings::Update([&](WindowsSettings::Settings& s) { s.timeoutLimitMs = milliseconds; });
}

std::vector<HttpExchange> HttpExchanges() {
    std::vector<HttpExchange> exchanges;
    for (const auto& e : WinHttpLedger::Exchanges()) {
        // Also filled by position, with four adjacent int time-outs whose order matters. The
        // request flags are reduced to whether the secure bit is set.
        exchanges.push_back({e.agent, e.resolveTimeout, e.connectTimeout, e.sendTimeout, e.receiveTimeout, e.server,
                             e.port, e.verb, e.path, (e.flags & WINHTTP_FLAG_SECURE) != 0, e.addedHeaders});
    }
    return exchanges;
}

std::size_t OpenInternetHandles() {
    return WinHttpLedger::OpenHandles();
}

} // namespace HostDriver
