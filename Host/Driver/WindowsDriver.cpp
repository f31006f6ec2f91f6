#include "WindowsDriver.hpp"

#include "Win32/Win32State.hpp"
#include "Win32/WinHttpLedger.hpp"
#include "winhttp.h"

namespace HostDriver {

void SetComputerName(std::optional<std::string> name) {
    Win32State::Update([&](Win32State::Settings& s) { s.computerName = std::move(name); });
}

void SetModuleFileName(std::optional<std::string> path) {
    Win32State::Update([&](Win32State::Settings& s) { s.moduleFileName = std::move(path); });
}

void MapHostName(const std::string& name, std::uint16_t port) {
    Win32State::Update([&](Win32State::Settings& s) { s.hostMap[name] = port; });
}

void LimitHttpTimeouts(int milliseconds) {
    Win32State::Update([&](Win32State::Settings& s) { s.timeoutLimitMs = milliseconds; });
}

std::vector<HttpExchange> HttpExchanges() {
    std::vector<HttpExchange> exchanges;
    for (const auto& e : WinHttpLedger::Exchanges()) {
        exchanges.push_back({e.agent, e.resolveTimeout, e.connectTimeout, e.sendTimeout, e.receiveTimeout,
                             e.server, e.port, e.verb, e.path, (e.flags & WINHTTP_FLAG_SECURE) != 0,
                             e.addedHeaders});
    }
    return exchanges;
}

std::size_t OpenInternetHandles() {
    return WinHttpLedger::OpenHandles();
}

} // namespace HostDriver
