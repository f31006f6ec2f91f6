#pragma once

#include "Dsn.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace TavroSentry {

// Sends queued envelope files in order on its own thread. A delivered or rejected envelope is
// deleted; a rate-limited one waits for the server's retry time; a failed one stays on disk
// for a later run.
class Worker {
public:
    explicit Worker(Dsn dsn);
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker();

    void Enqueue(std::filesystem::path envelope);

    // Sends what it can until the time is up, then stops the thread.
    void Stop(std::chrono::milliseconds flushTime);

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    bool PastDeadline() const;

    const Dsn dsn_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::filesystem::path> queue_;
    Clock::time_point blockedUntil_{};
    std::atomic<bool> stopping_{false};
    std::atomic<Clock::rep> deadline_{0};
    std::thread thread_;
};

} // namespace TavroSentry
