#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TavroTest {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;
    std::string path;
    HttpHeaders headers;
    std::string body;

    // The first header of that name (case-insensitive), or "".
    std::string Header(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    HttpHeaders headers;
    std::string body;
    std::chrono::milliseconds delay{0}; // before the answer is written
    std::chrono::milliseconds byteInterval{0}; // when set, the answer is written one byte at a time
};

// An HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests. It serves one connection at
// a time, records every request, answers the scripted responses in order and then the default
// one, and closes each connection after its answer. Every wait is bounded.
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
    ~LoopbackHttpServer();

    uint16_t Port() const { return port_; }
    std::string BaseUrl() const; // "http://127.0.0.1:<port>"

    void Enqueue(HttpResponse response);
    void SetDefaultResponse(HttpResponse response);

    std::vector<HttpRequest> Requests() const;
    size_t RequestCount() const;
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;

    void Stop();

private:
    void Serve();
    void Handle(int connection);
    HttpResponse NextResponse();
    bool SleepUnlessStopped(std::chrono::milliseconds delay);

    int listener_ = -1;
    uint16_t port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<HttpResponse> scripted_;
    HttpResponse default_;
    std::vector<HttpRequest> requests_;
    bool stopping_ = false;
    std::thread thread_;
};

// A loopback port on which nothing listens (bound once, then released).
uint16_t UnusedLoopbackPort();

} // namespace TavroTest
