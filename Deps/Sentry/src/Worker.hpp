#pragma once

#include "Dsn.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace TavroSentry {

// An envelope waiting to be sent: its file, its bytes, or both.
struct PendingEnvelope {
    std::filesystem::path file; // empty when the envelope could not be written to disk
    std::string bytes;          // empty: read from the file when it is sent
};

// Sends queued envelopes in order on its own thread. Every envelope is sent once: whatever the
// answer, or without one, its file is deleted. Envelopes that fall under a rate limit of an
// earlier answer are deleted unsent. Only an envelope whose transfer Stop cuts off, or that was
// never tried, stays on disk.
class Worker {
public:
    explicit Worker(const Dsn& dsn);
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker();

    void Enqueue(PendingEnvelope envelope);

    // Sends what it can until the time is up, then stops the thread.
    void Stop(std::chrono::milliseconds flushTime);

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    void Send(const PendingEnvelope& envelope);
    bool PastDeadline() const;

    const std::string url_;
    const std::string auth_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<PendingEnvelope> queue_;
    Clock::time_point eventsBlockedUntil_{}; // used by the worker thread only
    std::atomic<bool> stopping_{false};
    std::atomic<Clock::rep> deadline_{0};
    std::thread thread_;
};

} // namespace TavroSentry
