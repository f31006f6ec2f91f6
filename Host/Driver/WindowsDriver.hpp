#pragma once

#include "minwindef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The Windows functions as the add-on meets them: the shell, the thread's sleep, the computer
// name, the module path, name resolution and the WinHTTP ledger. Failures of the functions are
// injected with HostDriver::FailNthCall and a Windows error code under the function's name (for
// example "GetComputerNameA", "WinHttpConnect").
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

// Unset: the machine's host name.
void SetComputerName(std::optional<std::string> name);

// The path GetModuleFileNameA reports for every module; unset: the module's real path.
void SetModuleFileName(std::optional<std::string> path);

// WinHTTP reaches a server name only when it is mapped here, to 127.0.0.1 and the port.
void MapHostName(const std::string& name, std::uint16_t port);

// Caps every WinHTTP time-out at this many milliseconds (0: no cap), so that tests of a
// time-out need not wait for the add-on's own time-outs. The ledger keeps the values set.
void LimitHttpTimeouts(int milliseconds);

struct HttpExchange {
    std::string agent;
    int resolveTimeout = 0, connectTimeout = 0, sendTimeout = 0, receiveTimeout = 0;
    std::string server;
    std::uint16_t port = 0;
    std::string verb;
    std::string path;
    bool secure = false;
    std::vector<std::string> addedHeaders;
};
// Every request WinHttpSendRequest was asked to send, in order.
std::vector<HttpExchange> HttpExchanges();
// WinHTTP handles opened and not yet closed.
std::size_t OpenInternetHandles();

} // namespace HostDriver
