#pragma once

#include <cstddef>
#include <string>

namespace GS {
class UniString;
}

namespace HostMemory {

// Handles and pointers of the memory manager that are still allocated.
std::size_t LiveBlockCount();
// Frees of a block that is not allocated (never was, or freed already).
std::size_t BadFreeCount();
// Handle and pointer allocations so far, failed ones included.
long AllocationCount();
// The k-th next handle or pointer allocation (1 = the next one) fails as out of memory; 0 or
// less cancels a pending one.
void FailNthAllocation(int nth);
// Forgets the bad frees and pending allocation faults (live blocks stay: they are someone's).
void ResetCounts();

// Objects the host hands to the add-on for it to release (memo texts, mesh bodies, file
// locations), by kind, while the add-on holds them. TakeBack answers false for an object that was
// not handed out (the add-on's own, or one released already).
void HandOut(const std::string& kind, const void* object);
bool TakeBack(const std::string& kind, const void* object);
std::size_t HandedOutCount(const std::string& kind);
std::size_t HandedOutCount();

// A text is handed out by HandOutText (see UniString.hpp) and taken back by its destructor,
// whoever deletes it.
void TakeBackText(const GS::UniString* text);

} // namespace HostMemory
