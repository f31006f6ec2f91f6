#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the WinHTTP stand-in keeps for tests: the open handles and every request it sent.
namespace WinHttpLedger {

struct Exchange {
    std::string agent;
    int resolveTimeout = 0, connectTimeout = 0, sendTimeout = 0, receiveTimeout = 0;
    std::string server;
    std::uint16_t port = 0;
    std::string verb;
    std::string path;
    std::uint32_t flags = 0;
    std::vector<std::string> addedHeaders;
};

std::size_t OpenHandles();
std::vector<Exchange> Exchanges();
void Reset();

} // namespace WinHttpLedger
