#pragma once

#include "minwindef.h"

#include <string>
#include <vector>

// The Windows shell and the thread's sleep as the add-on meets them.
namespace HostDriver {

struct ShellLaunch {
    std::string operation; // UTF-8
    std::string file;
    std::string parameters;
    std::string directory;
    INT showCommand = 0;
    bool hasOwner = false;
};
// What ShellExecuteW answers from now on (42, success, by default; 32 or less is a failure).
void SetShellExecuteResult(INT_PTR result);
std::vector<ShellLaunch> ShellLaunches();

// Whether Sleep really waits (it does not by default); every call is recorded either way.
void SetSleepWaits(bool waits);
std::vector<DWORD> SleepCalls();

} // namespace HostDriver
