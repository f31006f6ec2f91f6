#pragma once

#include <cstddef>

namespace HostMemory {

// Handles and pointers of the memory manager that are still allocated.
std::size_t LiveBlockCount();

} // namespace HostMemory
