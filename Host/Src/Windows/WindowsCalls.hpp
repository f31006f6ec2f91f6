#pragma once

#include "minwindef.h"

#include <string>
#include <vector>

// What the add-on asked of the Windows shell and of the thread's sleep.
namespace WindowsCalls {

struct ShellLaunch {
    std::u16string operation;
    std::u16string file;
    std::u16string parameters;
    std::u16string directory;
    INT showCommand = 0;
    bool hasOwner = false;
};

void SetShellResult(INT_PTR result);
INT_PTR ShellResult();
void RecordShellLaunch(ShellLaunch launch);
std::vector<ShellLaunch> ShellLaunches();

void SetSleepWaits(bool waits);
bool SleepWaits();
void RecordSleep(DWORD milliseconds);
std::vector<DWORD> Sleeps();

void Reset();

} // namespace WindowsCalls
