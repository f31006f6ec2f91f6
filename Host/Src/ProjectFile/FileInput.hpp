#pragma once

#include <cstddef>
#include <string>

// Reading a file of the host program (a scenario, a project or module file, a library-part file,
// a page argument): only a regular file below a size cap, and never an uncaught stream failure.
namespace ProjectFile {

constexpr std::size_t MaxFileBytes = std::size_t(256) << 20; // 256 MiB

// The whole file in `text`; false with `error` naming the file and why ("cannot read PATH: not a
// regular file", "no such file", "larger than 256 MiB", or the system's reason).
bool ReadFileText(const std::string& path, std::string* text, std::string* error);

} // namespace ProjectFile
