/*
 * Provides handle and pointer allocation on top of the C heap, while a ledger behind one mutex
 * notes the size of each live block. A block enters the ledger once its allocation has succeeded
 * and leaves it before its memory is released, so a block the ledger does not know is counted as a
 * bad free and not touched. The HostMemory functions read these counts and can make one chosen
 * allocation fail. A separate table follows objects handed out by kind, from HandOut to TakeBack.
 */
#include "GSMemory.hpp"
#include "UniString.hpp"

#include "Memory/MemoryLedger.hpp"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

namespace {

// Handle: a pointer to a master pointer; the block is preceded by nothing, its size kept here.
struct Ledger {
    // Guards all the other fields. It is not recursive, so a function holding it must not call one
    // that locks it too.
    std::mutex mutex;
    std::unordered_map<const void*, Int32> handles; // master pointer -> size
    std::unordered_map<const void*, Int32> pointers;
    std::size_t badFrees = 0;
    long allocations = 0;       // allocations so far
    long failingAllocation = 0; // the allocation number that fails, 0 for none
    // Kind to the objects of that kind still outstanding.
    std::map<std::string, std::set<const void*>> handedOut;
};

Ledger& TheLedger() {
    static Ledger* ledger = new Ledger(); // outlives every static destructor that frees a block
    return *ledger;
}

// True when this allocation is the one the driver asked to fail.
bool AllocationFails() {
    // Locks for itself, so the allocators must call it before they take the lock.
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    Ledger& l = TheLedger();
    ++l.allocations;
    if (l.failingAllocation == 0 || l.allocations != l.failingAllocation)
        return false;
    // The failure happens once; the allocations after it go through.
    l.failingAllocation = 0;
    return true;
}

} // namespace

GSHandle BMAllocateHandle(Int32 size, Int32 flags, Int32) {
    // The size is tested first, so a negative one is refused without being counted as an
    // allocation.
    if (size < 0 || AllocationFails())
        return nullptr;
    // A handle is two blocks: the master pointer, which the caller holds and the ledger uses as
    // key, and the data block it points to.
    auto master = static_cast<char**>(std::malloc(sizeof(char*)));
    if (master == nullptr)
        return nullptr;
    *master = static_cast<char*>((flags & ALLOCATE_CLEAR) != 0 ? std::calloc(1, size > 0 ? size : 1)
                                                               : std::malloc(size > 0 ? size : 1));
    // A size of 0 was raised to 1 above, so null here means failure and not an empty block.
    if (*master == nullptr) {
        std::free(master);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    // The size asked for is kept, so an empty handle reports 0 although it occupies one byte.
    TheLedger().handles[master] = size;
    return master;
}

GSHandle BMhAllClear(Int32 size) {
    return BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
}

// Resizes the data block while the master pointer keeps its address: the caller's handle and the
// ledger key stay valid, but a copy of *handle taken earlier may not.
GSErrCode BMReallocHandle(GSHandle handle, Int32 newSize, Int32, Int32) {
    if (handle == nullptr || newSize < 0)
        return 0x81060001;
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    auto it = TheLedger().handles.find(handle);
    if (it == TheLedger().handles.end())
        return 0x81060001;
    char* grown = static_cast<char*>(std::realloc(*handle, newSize > 0 ? newSize : 1));
    // When realloc fails the old block is intact, so handle and recorded size still agree.
    if (grown == nullptr)
        return 0x81060002;
    // Added bytes are zeroed whatever the flags say: growing from 10 to 16 clears bytes 10 to 15.
    if (newSize > it->second)
        std::memset(grown + it->second, 0, static_cast<std::size_t>(newSize - it->second));
    *handle = grown;
    it->second = newSize;
    return 0;
}

Int32 BMGetHandleSize(GSHandle handle) {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    auto it = TheLedger().handles.find(handle);
    // An unknown handle and an empty one both report 0.
    return it == TheLedger().handles.end() ? 0 : it->second;
}

void BMKillHandle(GSHandle* handle) {
    if (handle == nullptr || *handle == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(TheLedger().mutex);
        // Erasing under the lock decides who frees: of two calls for the same handle only the
        // first finds the entry. After a bad free the caller's pointer is not set to null.
        if (TheLedger().handles.erase(*handle) == 0) {
            ++TheLedger().badFrees; // not ours, or freed twice: counted, left alone
            return;
        }
    }
    // The data goes first, because its address is read from the master pointer.
    std::free(**handle);
    std::free(*handle);
    *handle = nullptr;
}

GSPtr BMAllocatePtr(Int32 size, Int32 flags, Int32) {
    if (size < 0 || AllocationFails())
        return nullptr;
    // A single block, whose own address is the ledger key; 0 is raised to 1 here as well, so null
    // means failure.
    void* p = (flags & ALLOCATE_CLEAR) != 0 ? std::calloc(1, size > 0 ? size : 1)
                                            : std::malloc(size > 0 ? size : 1);
    if (p == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    TheLedger().pointers[p] = size;
    return p;
}

GSPtr BMpAllClear(Int32 size) {
    return BMAllocatePtr(size, ALLOCATE_CLEAR, 0);
}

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
        // Handles and pointers have separate tables, so a handle's address passed here counts as a
        // bad free.
        if (TheLedger().pointers.erase(*ptr) == 0) {
            ++TheLedger().badFrees;
            return;
        }
    }
    std::free(*ptr);
    *ptr = nullptr;
}

namespace HostMemory {

std::size_t LiveBlockCount() {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    // A handle counts once, although it takes two heap blocks.
    return TheLedger().handles.size() + TheLedger().pointers.size();
}

std::size_t BadFreeCount() {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    return TheLedger().badFrees;
}

long AllocationCount() {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    return TheLedger().allocations;
}

void FailNthAllocation(int nth) {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    Ledger& l = TheLedger();
    // Counts from now on: after 7 allocations, nth 2 makes number 9 fail. Zero or less cancels a
    // failure still pending.
    l.failingAllocation = nth > 0 ? l.allocations + nth : 0;
}

void ResetCounts() {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    // Live blocks, handed-out objects and the running allocation number are kept.
    TheLedger().badFrees = 0;
    TheLedger().failingAllocation = 0;
}

void HandOut(const std::string& kind, const void* object) {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    // Being a set, it holds an object handed out twice only once, and one TakeBack clears it.
    TheLedger().handedOut[kind].insert(object);
}

bool TakeBack(const std::string& kind, const void* object) {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    // A find, not an index, so asking for an unknown kind does not create an entry.
    auto it = TheLedger().handedOut.find(kind);
    return it != TheLedger().handedOut.end() && it->second.erase(object) > 0;
}

void HandOutText(GS::UniString* text) {
    HandOut("memo text", text);
    // The flag is set only after the entry exists in the table.
    text->handedOut = true;
}

void TakeBackText(const GS::UniString* text) {
    // The result is dropped, so a text that was not handed out is ignored.
    TakeBack("memo text", text);
}

std::size_t HandedOutCount(const std::string& kind) {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    auto it = TheLedger().handedOut.find(kind);
    return it == TheLedger().handedOut.end() ? 0 : it->second.size();
}

std::size_t HandedOutCount() {
    std::lock_guard<std::mutex> lock(TheLedger().mutex);
    std::size_t n = 0;
    for (const auto& [kind, objects] : TheLedger().handedOut)
        n += objects.size();
    return n;
}

} // namespace HostMemory
