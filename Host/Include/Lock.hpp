#pragma once

#include <mutex>

namespace GS {

// Recursive lock of the host.
class Lock {
public:
    void Acquire() { mutex.lock(); }
    void Release() { mutex.unlock(); }
    bool TryAcquire() { return mutex.try_lock(); }

private:
    std::recursive_mutex mutex;
};

// Holds a lock for its scope.
template <typename LockType = Lock>
class Guard {
public:
    explicit Guard(LockType& lock) : lock(lock) { lock.Acquire(); }
    ~Guard() { lock.Release(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    LockType& lock;
};

} // namespace GS
