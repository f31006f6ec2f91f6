#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

// Settings of the Windows stand-in that the driver controls.
namespace WindowsSettings {

struct Settings {
    std::optional<std::string> computerName;      // unset: the machine's host name
    std::optional<std::string> moduleFileName;    // unset: the module's real path
    std::map<std::string, std::uint16_t> hostMap; // server name -> loopback port
    int timeoutLimitMs = 0;                       // 0: the time-outs the caller set
};

// A copy taken under the lock.
Settings Get();
void Update(const std::function<void(Settings&)>& change);
void Reset();

// Records the call; returns the injected Windows error code for it, or 0.
std::uint32_t EnterCall(const char* name);

} // namespace WindowsSettings
