/*
 * Finds the loaded module that contains an address and gives the file path of a module, using
 * dladdr in place of the Windows loader. GetModuleHandleExA yields the base address that
 * GetModuleFileNameA later takes as its handle; a null handle stands for the running program.
 */
#include "WindowsSettings.hpp"
#include "Windows.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

// A module handle is the base address of the loaded object, as on Windows.

namespace {

std::string RealPathOf(const char* path) {
    char resolved[PATH_MAX];
    // A path that cannot be resolved is returned as it came.
    return realpath(path, resolved) != nullptr ? std::string(resolved) : std::string(path);
}

std::string ProgramPath() {
    char path[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

// The path of the object loaded at the handle's address; empty when there is none.
std::string PathOfModule(HMODULE module) {
    if (module == nullptr)
        return ProgramPath();
    Dl_info info{};
    // dladdr accepts an address anywhere inside an object; comparing the base turns down those
    // that are not a handle.
    if (dladdr(reinterpret_cast<void*>(module), &info) == 0 ||
        info.dli_fbase != reinterpret_cast<void*>(module))
        return {};
    // An object without a file name is taken to be the program itself.
    if (info.dli_fname == nullptr || info.dli_fname[0] == '\0')
        return ProgramPath();
    return RealPathOf(info.dli_fname);
}

} // namespace

BOOL GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule) {
    // Cleared first, so each failure below leaves the caller a null handle.
    if (phModule != nullptr)
        *phModule = nullptr;
    if (DWORD fault = WindowsSettings::EnterCall("GetModuleHandleExA")) {
        SetLastError(fault);
        return FALSE;
    }
    if (phModule == nullptr || (dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0) {
        // Only the lookup by address is provided.
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Dl_info info{};
    if (dladdr(lpModuleName, &info) == 0 || info.dli_fbase == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    *phModule = static_cast<HMODULE>(info.dli_fbase);
    return TRUE;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    if (DWORD fault = WindowsSettings::EnterCall("GetModuleFileNameA")) {
        SetLastError(fault);
        return 0;
    }
    const std::string path = WindowsSettings::Get().moduleFileName.value_or(PathOfModule(hModule));
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (lpFilename == nullptr || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // With nSize 5, "/a/bcd" is cut to "/a/b" plus the terminator and 5 is returned. A path that
    // fits returns less than nSize, so the two cases can be told apart.
    if (path.size() + 1 > nSize) {
        std::memcpy(lpFilename, path.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}
