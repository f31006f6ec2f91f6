/*
 * Finds the directory this code was loaded from by asking Windows which module contains one of its
 * own functions, then cutting the file name off that module's path.
 */
#include "Core/AddOnFolder.hpp"

#include <Windows.h>

#include <vector>

namespace AddOnFolder {

namespace {

constexpr DWORD LongestPath = 32768;

// The whole module path, growing the buffer while the path does not fit.
std::optional<std::string> ModulePath(HMODULE module) {
    for (DWORD size = MAX_PATH; size <= LongestPath; size *= 2) {
        std::vector<char> buffer(size);
        const DWORD length = GetModuleFileNameA(module, buffer.data(), size);
        if (length == 0)
            return std::nullopt;
        // A truncated result returns the full buffer size, so only a smaller length proves the
        // path whole. A path of 300 characters fails at 260 and fits at 520.
        if (length < size)
            return std::string(buffer.data(), length);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> Get() {
    HMODULE module = nullptr;
    // The address of Get selects this module, not the host's executable. The reference count is
    // left unchanged, so the handle needs no release.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&Get), &module))
        return std::nullopt;
    const std::optional<std::string> path = ModulePath(module);
    if (!path)
        return std::nullopt;
    const std::size_t separator = path->find_last_of("\\/");
    if (separator == std::string::npos)
        return std::nullopt;
    return path->substr(0, separator + 1);
}

} // namespace AddOnFolder
