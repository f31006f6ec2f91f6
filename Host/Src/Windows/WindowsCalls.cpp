/*
 * Stands in for the Windows calls ShellExecuteW and Sleep: it records what was asked and lets the
 * caller choose the outcome. Each of the two functions first reports its name to HostCalls::Enter,
 * then appends a record to the shared state, then reads the setting that decides what happens
 * next: the result number of a launch, or whether a sleep really waits. One mutex guards that
 * state, and the readers hand out copies.
 */
#include "WindowsCalls.hpp"

#include "Core/HostCalls.hpp"
#include "shellapi.h"
#include "synchapi.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace WindowsCalls {

namespace {

constexpr INT_PTR kDefaultShellResult = 42; // above 32: the shell opened the file

struct State {
    std::mutex mutex;
    INT_PTR shellResult = kDefaultShellResult;
    std::vector<ShellLaunch> launches;
    bool sleepWaits = false;
    std::vector<DWORD> sleeps;
};

State& TheState() {
    // Created on first use and never destroyed, so a call made while the process shuts down still
    // finds a live mutex.
    static auto* state = new State();
    return *state;
}

// Wide texts of the add-on carry one UTF-16 code unit per wide character.
std::u16string Units(LPCWSTR text) {
    // Null gives an empty text, so a record does not tell an omitted argument from an empty one.
    std::u16string units;
    if (text != nullptr)
        for (; *text != 0; ++text)
            units.push_back(static_cast<char16_t>(*text));
    return units;
}

} // namespace

void SetShellResult(INT_PTR result) {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    TheState().shellResult = result;
}

INT_PTR ShellResult() {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    return TheState().shellResult;
}

void RecordShellLaunch(ShellLaunch launch) {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    TheState().launches.push_back(std::move(launch));
}

std::vector<ShellLaunch> ShellLaunches() {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    return TheState().launches;
}

void SetSleepWaits(bool waits) {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    TheState().sleepWaits = waits;
}

bool SleepWaits() {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    return TheState().sleepWaits;
}

void RecordSleep(DWORD milliseconds) {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    TheState().sleeps.push_back(milliseconds);
}

std::vector<DWORD> Sleeps() {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    return TheState().sleeps;
}

void Reset() {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    TheState().shellResult = kDefaultShellResult;
    TheState().launches.clear();
    TheState().sleepWaits = false;
    TheState().sleeps.clear();
}

} // namespace WindowsCalls

HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                        LPCWSTR lpDirectory, INT nShowCmd) {
    HostCalls::Enter("ShellExecuteW");
    WindowsCalls::RecordShellLaunch({WindowsCalls::Units(lpOperation), WindowsCalls::Units(lpFile),
                                     WindowsCalls::Units(lpParameters), WindowsCalls::Units(lpDirectory),
                                     nShowCmd, hwnd != nullptr});
    // The number travels in the guise of a handle and the caller casts it back: after
    // SetShellResult(2), OpenInDefaultBrowser sees 2 and reports a failure.
    return reinterpret_cast<HINSTANCE>(WindowsCalls::ShellResult());
}

void Sleep(DWORD dwMilliseconds) {
    HostCalls::Enter("Sleep");
    WindowsCalls::RecordSleep(dwMilliseconds);
    // SleepWaits has released the lock before the wait starts, so other threads can go on
    // recording.
    if (WindowsCalls::SleepWaits())
        std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}
