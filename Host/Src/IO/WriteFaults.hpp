#pragma once

#include <string>

// Folders the driver made unwritable: nothing is made or written inside them.
namespace WriteFaults {

void MakeUnwritable(const std::string& folder);
// Whether the path is such a folder or lies inside one.
bool Blocked(const std::string& path);
void Reset();

} // namespace WriteFaults
