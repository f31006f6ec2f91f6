/*
 * Sends envelopes on one background thread in the order they were queued. Enqueue adds to the
 * queue under the mutex and wakes Run, which takes one envelope at a time and unlocks while Send
 * does the slow network work. An answer can set a time until which further envelopes are dropped.
 * Stop sets a deadline, and Run goes on until the queue is empty or the deadline has passed.
 */
#include "Worker.hpp"

#include "Envelope.hpp"
#include "Time.hpp"
#include "Transport.hpp"

#include <algorithm>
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

void RemoveFile(const fs::path& path) {
    std::error_code ec;
    if (!path.empty())
        fs::remove(path, ec);
}

} // namespace

Worker::Worker(const Dsn& dsn)
    : url_(dsn.EnvelopeUrl()), auth_(dsn.AuthHeader()), thread_([this] { Run(); }) {}

// With a flush time of zero the deadline passes at once, so envelopes still queued are not sent
// and their files stay.
Worker::~Worker() {
    Stop(std::chrono::milliseconds(0));
}

void Worker::Enqueue(PendingEnvelope envelope) {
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
        // Set before stopping_, because PastDeadline also runs without the mutex during a transfer
        // and must not pair stopping_ with an old deadline.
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
    std::unique_lock lock(mutex_);
    while (true) {
        if (queue_.empty()) {
            if (stopping_)
                return;
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            continue;
        }
        if (PastDeadline())
            return;
        const PendingEnvelope envelope = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        Send(envelope);
        lock.lock();
    }
}

void Worker::Send(const PendingEnvelope& envelope) {
    std::string body = envelope.bytes;
    // Bytes in memory are preferred; otherwise the file is read, and one that cannot be opened is
    // left alone.
    if (body.empty() && !ReadFile(envelope.file, body))
        return;
    if (Clock::now() < eventsBlockedUntil_) {
        RemoveFile(envelope.file);
        return;
    }
    const SendResult result =
        PostEnvelope(url_, auth_, WithSentAt(body, Rfc3339Now()), [this] { return PastDeadline(); });
    if (result.outcome == SendResult::Outcome::Aborted)
        return; // cut off by Stop: the file is sent by a later run
    // This also covers a transfer without an answer and an error status, so such an envelope is
    // not tried again.
    RemoveFile(envelope.file);
    // Taking the later of the two times keeps a longer hold in force when a newer answer asks for
    // less.
    if (result.outcome == SendResult::Outcome::Answered)
        eventsBlockedUntil_ = std::max(eventsBlockedUntil_, Clock::now() + EventHoldBack(result.answer));
}

} // namespace TavroSentry
