#include "WindowsDriver.hpp"

#include "UniString.hpp"
#include "Windows/WindowsCalls.hpp"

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

} // namespace HostDriver
