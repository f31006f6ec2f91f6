/*
 * Keeps one process-wide Settings value behind a mutex: readers get a copy, writers change it in
 * place or restore the defaults.
 */
#include "WindowsSettings.hpp"

#include "Core/HostCalls.hpp"

#include <mutex>

namespace WindowsSettings {

namespace {

struct State {
    std::mutex mutex;
    Settings settings;
};

State& TheState() {
    static State* state = new State();
    return *state;
}

} // namespace

Settings Get() {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    return TheState().settings;
}

void Update(const std::function<void(Settings&)>& change) {
    // The callback runs with the lock held, so it must not call Get, Update or Reset, which lock
    // the same mutex.
    std::lock_guard<std::mutex> lock(TheState().mutex);
    change(TheState().settings);
}

void Reset() {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    TheState().settings = Settings();
}

std::uint32_t EnterCall(const char* name) {
    return static_cast<std::uint32_t>(HostCalls::Enter(name));
}

} // namespace WindowsSettings
