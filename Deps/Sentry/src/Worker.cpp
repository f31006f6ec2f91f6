#include "Worker.hpp"

#include "Transport.hpp"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace TavroSentry {

namespace {

bool ReadFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    bytes = content.str();
    return true;
}

} // namespace

Worker::Worker(Dsn dsn) : dsn_(std::move(dsn)), thread_([this] { Run(); }) {}

Worker::~Worker() {
    Stop(std::chrono::milliseconds(0));
}

void Worker::Enqueue(fs::path envelope) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(envelope));
    }
    wake_.notify_one();
}

void Worker::Stop(std::chrono::milliseconds flushTime) {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        deadline_ = (Clock::now() + flushTime).time_since_epoch().count();
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool Worker::PastDeadline() const {
    return stopping_ && Clock::now().time_since_epoch().count() >= deadline_;
}

void Worker::Run() {
    const std::string url = dsn_.EnvelopeUrl();
    const std::string auth = dsn_.AuthHeader();
    const std::function<bool()> shouldAbort = [this] { return PastDeadline(); };

    std::unique_lock lock(mutex_);
    while (true) {
        if (queue_.empty()) {
            if (stopping_)
                return;
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            continue;
        }
        const Clock::time_point deadline{Clock::duration(deadline_.load())};
        if (PastDeadline() || (stopping_ && blockedUntil_ >= deadline))
            return;
        if (Clock::now() < blockedUntil_) {
            const bool wasStopping = stopping_;
            wake_.wait_until(lock, blockedUntil_, [&] { return stopping_ != wasStopping; });
            continue;
        }

        const fs::path envelope = queue_.front();
        queue_.pop_front();
        lock.unlock();
        std::string body;
        SendResult result;
        const bool present = ReadFile(envelope, body);
        if (present)
            result = PostEnvelope(url, auth, body, shouldAbort);
        lock.lock();

        if (!present)
            continue;
        switch (result.outcome) {
        case SendResult::Outcome::Delivered:
        case SendResult::Outcome::Rejected: {
            std::error_code ec;
            fs::remove(envelope, ec);
            break;
        }
        case SendResult::Outcome::RateLimited:
            blockedUntil_ = Clock::now() + result.retryAfter;
            queue_.push_front(envelope);
            break;
        case SendResult::Outcome::Failed:
            break;
        }
    }
}

} // namespace TavroSentry
