#include "HeapCounter.hpp"

#include <atomic>
#include <cstddef>
#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};
std::atomic<long long> allocations{0};

void Count(long long delta) {
    if (!counting.load(std::memory_order_relaxed))
        return;
    const long long now = liveBytes += delta;
    long long peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

} // namespace

extern "C" {
void* malloc(std::size_t size) {
    void* p = __libc_malloc(size);
    if (p != nullptr && counting.load(std::memory_order_relaxed)) {
        Count(static_cast<long long>(malloc_usable_size(p)));
        ++allocations;
    }
    return p;
}
void* calloc(std::size_t count, std::size_t size) {
    void* p = __libc_calloc(count, size);
    if (p != nullptr && counting.load(std::memory_order_relaxed))
        Count(static_cast<long long>(malloc_usable_size(p)));
    return p;
}
void* realloc(void* old, std::size_t size) {
    if (!counting.load(std::memory_order_relaxed))
        return __libc_realloc(old, size);
    const long long before = old != nullptr ? static_cast<long long>(malloc_usable_size(old)) : 0;
    void* p = __libc_realloc(old, size);
    if (p != nullptr)
        Count(static_cast<long long>(malloc_usable_size(p)) - before);
    else if (size == 0)
        Count(-before);
    return p;
}
void free(void* p) {
    if (p != nullptr && counting.load(std::memory_order_relaxed))
        Count(-static_cast<long long>(malloc_usable_size(p)));
    __libc_free(p);
}
}

namespace TavroBench {

void StartHeapCount() {
    liveBytes = 0;
    peakBytes = 0;
    allocations = 0;
    counting = true;
}

Heap StopHeapCount() {
    counting = false;
    return {peakBytes.load(), liveBytes.load(), allocations.load()};
}

} // namespace TavroBench
