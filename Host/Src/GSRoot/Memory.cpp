#include "GSMemory.hpp"

#include "Memory/MemoryLedger.hpp"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// Handle: a pointer to a master pointer; the block is preceded by nothing, its size kept here.
struct Ledger {
    std::mutex mutex;
    std::unordered_map<const void*, Int32> handles; // master pointer -> size
    std::unordered_map<const void*, Int32> pointers;
};

Ledger& TheLedger() {
    static Ledger* ledger = new Ledger(); // outlives every static destructor that frees a block
    return *ledger;
}

} // namespace

GSHandle BMAllocateHandle(Int32 size, Int32 flags, Int32) {
    if (size < 0)
        return nullptr;
    auto master = static_cast<char**>(std::malloc(sizeof(char*)));
    if (master == nullptr)
        return nullptr;
    *master = static_cast<char*>((flags & ALLOCATE_CLEAR) != 0 ? std::calloc(1, size > 0 ? size : 1) : std::malloc(size > 0 ? size : 1));
    if (*master == nullptr) {
        std::free(master);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    TheLedger().handles[master] = size;
    return master;
}

GSHandle BMhAllClear(Int32 size) { return BMAllocateHandle(size, ALLOCATE_CLEAR, 0); }

GSErrCode BMReallocHandle(GSHandle handle, Int32 newSize, Int32, Int32) {
    if (handle == nullptr || newSize < 0)
        return 0x81060001;
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    auto it = TheLedger().handles.find(handle);
    if (it == TheLedger().handles.end())
        return 0x81060001;
    char* grown = static_cast<char*>(std::realloc(*handle, newSize > 0 ? newSize : 1));
    if (grown == nullptr)
        return 0x81060002;
    if (newSize > it->second)
        std::memset(grown + it->second, 0, static_cast<std::size_t>(newSize - it->second));
    *handle = grown;
    it->second = newSize;
    return 0;
}

Int32 BMGetHandleSize(GSHandle handle) {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    auto it = TheLedger().handles.find(handle);
    return it == TheLedger().handles.end() ? 0 : it->second;
}

void BMKillHandle(GSHandle* handle) {
    if (handle == nullptr || *handle == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(TheLedger().mutex);
        if (TheLedger().handles.erase(*handle) == 0)
            return; // not ours, or freed twice: leave it alone
    }
    std::free(**handle);
    std::free(*handle);
    *handle = nullptr;
}

GSPtr BMAllocatePtr(Int32 size, Int32 flags, Int32) {
    if (size < 0)
        return nullptr;
    void* p = (flags & ALLOCATE_CLEAR) != 0 ? std::calloc(1, size > 0 ? size : 1) : std::malloc(size > 0 ? size : 1);
    if (p == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    TheLedger().pointers[p] = size;
    return p;
}

GSPtr BMpAllClear(Int32 size) { return BMAllocatePtr(size, ALLOCATE_CLEAR, 0); }

Int32 BMGetPtrSize(GSPtr ptr) {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    auto it = TheLedger().pointers.find(ptr);
    return it == TheLedger().pointers.end() ? 0 : it->second;
}

void BMKillPtr(GSPtr* ptr) {
    if (ptr == nullptr || *ptr == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(TheLedger().mutex);
        if (TheLedger().pointers.erase(*ptr) == 0)
            return;
    }
    std::free(*ptr);
    *ptr = nullptr;
}

namespace HostMemory {

std::size_t LiveBlockCount() {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    return TheLedger().handles.size() + TheLedger().pointers.size();
}

} // namespace HostMemory
