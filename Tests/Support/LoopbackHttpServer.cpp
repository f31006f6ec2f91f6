#include "LoopbackHttpServer.hpp"

#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TavroTest {

namespace {

using Clock = std::chrono::steady_clock;

// Longest single poll wait, after which the loops look at the stop flag or the deadline again.
constexpr std::chrono::milliseconds kPollSlice{50};
// Covers head and body together, as Handle sets one deadline for both.
constexpr std::chrono::milliseconds kRequestTime{5000};
constexpr size_t kHeaderLimit = 64 * 1024;
constexpr size_t kBodyLimit = 16 * 1024 * 1024;

// Port 0 lets the system pick a free port, which getsockname then reads back into `port`. The
// caller owns the returned descriptor; on failure it is closed here before the throw.
int BindLoopback(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("bind to 127.0.0.1 failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

const char* ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 426:
        return "Upgrade Required";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Reads until the predicate holds, the peer closes, the limit or the deadline is reached.
template <typename Done>
bool ReadUntil(int fd, std::string& data, size_t limit, Clock::time_point deadline, Done done) {
    // The limit is tested before each read, so `data` can end up to one chunk above it. Bytes past
    // the awaited point stay in `data`, which is how the start of a body read along with the head
    // is kept.
    char chunk[4096];
    for (int rounds = 0; rounds < 1'000'000 && !done(); ++rounds) {
        if (data.size() > limit || Clock::now() >= deadline)
            return false;
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(kPollSlice.count())) <= 0)
            continue;
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0)
            return false;
        data.append(chunk, static_cast<size_t>(got));
    }
    return done();
}

void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    for (int rounds = 0; rounds < 100'000 && sent < data.size(); ++rounds) {
        // send may take only part of the data, hence the offset. MSG_NOSIGNAL turns a connection
        // closed by the client into an error return instead of a SIGPIPE that would end the test
        // program.
        const ssize_t wrote = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
            return;
        sent += static_cast<size_t>(wrote);
    }
}

// Expects the head without its closing blank line, so the last header has no line break and ends
// the loop. For "GET /a HTTP/1.1" the spaces are at 3 and 6, giving the path 6 - 3 - 1 = 2
// characters from position 4. Header lines without a colon are skipped.
bool ParseHead(const std::string& head, HttpRequest& request) {
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const auto firstSpace = requestLine.find(' ');
    const auto secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos)
        return false;
    request.method = requestLine.substr(0, firstSpace);
    request.path = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    while (lineEnd != std::string::npos && lineEnd + 2 < head.size()) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line =
            head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const auto colon = line.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return true;
}

} // namespace

std::string HttpRequest::Header(const std::string& name) const {
    for (const auto& header : headers) {
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return header.second;
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = BindLoopback(port_);
    // The destructor does not run when a constructor throws, so the listener has to be closed
    // here.
    if (::listen(listener_, 16) != 0) {
        ::close(listener_);
        throw std::runtime_error("listen failed");
    }
    // Started last, because Serve reads the listener without the lock and needs it in place.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
}

std::string LoopbackHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackHttpServer::Enqueue(HttpResponse response) {
    std::lock_guard lock(mutex_);
    scripted_.push_back(std::move(response));
}

void LoopbackHttpServer::SetDefaultResponse(HttpResponse response) {
    std::lock_guard lock(mutex_);
    default_ = std::move(response);
}

std::vector<HttpRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

size_t LoopbackHttpServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

// Counts all requests since construction, not just new ones. Returns false if the timeout passes
// first.
bool LoopbackHttpServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// Can be called repeatedly: the second call finds no joinable thread and no open listener. The
// join comes before the close so that Serve cannot poll a closed descriptor. A request still being
// read is not interrupted and can hold up the join until its deadline.
void LoopbackHttpServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
    }
}

void LoopbackHttpServer::Serve() {
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
        }
        pollfd entry{listener_, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(kPollSlice.count())) <= 0)
            continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Handle(connection);
        ::close(connection);
    }
}

void LoopbackHttpServer::Handle(int connection) {
    const auto deadline = Clock::now() + kRequestTime;
    std::string data;
    if (!ReadUntil(connection, data, kHeaderLimit, deadline,
                   [&] { return data.find("\r\n\r\n") != std::string::npos; }))
        return;
    const size_t headEnd = data.find("\r\n\r\n");
    HttpRequest request;
    if (!ParseHead(data.substr(0, headEnd), request))
        return;

    size_t bodyLength = 0;
    const std::string declared = request.Header("Content-Length");
    for (const char c : declared) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return;
        bodyLength = bodyLength * 10 + static_cast<size_t>(c - '0');
        if (bodyLength > kBodyLimit)
            return;
    }
    const size_t bodyStart = headEnd + 4;
    if (!ReadUntil(connection, data, bodyStart + bodyLength, deadline,
                   [&] { return data.size() >= bodyStart + bodyLength; }))
        return;
    request.body = data.substr(bodyStart, bodyLength);

    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    changed_.notify_all();

    const HttpResponse response = NextResponse();
    if (!SleepUnlessStopped(response.delay))
        return;
    std::string out =
        "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonPhrase(response.status) + "\r\n";
    for (const auto& header : response.headers)
        out += header.first + ": " + header.second + "\r\n";
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n" +
           response.body;
    if (response.byteInterval.count() == 0) {
        SendAll(connection, out);
        return;
    }
    for (const char byte : out) {
        if (::send(connection, &byte, 1, MSG_NOSIGNAL) != 1 || !SleepUnlessStopped(response.byteInterval))
            return;
    }
}

HttpResponse LoopbackHttpServer::NextResponse() {
    std::lock_guard lock(mutex_);
    if (scripted_.empty())
        return default_;
    HttpResponse next = std::move(scripted_.front());
    scripted_.pop_front();
    return next;
}

// wait_for returns the stop flag's state, so true means the whole delay passed. The notification
// for a new request also wakes this wait, but the predicate sends it back to sleep.
bool LoopbackHttpServer::SleepUnlessStopped(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, delay, [&] { return stopping_; });
}

// The socket is bound but not put into listening, then closed at once, leaving just its port
// number.
uint16_t UnusedLoopbackPort() {
    uint16_t port = 0;
    ::close(BindLoopback(port));
    return port;
}

} // namespace TavroTest
