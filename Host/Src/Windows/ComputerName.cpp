/*
 * Reports the configured computer name, or else the machine's own host name, under the Windows
 * buffer size rules.
 */
#include "WindowsSettings.hpp"
#include "Windows.h"

#include <cstring>
#include <unistd.h>

namespace {

std::string MachineName() {
    char name[256] = {};
    // The last byte is kept out of the call and stays zero, so a cut name is still terminated.
    if (gethostname(name, sizeof name - 1) != 0)
        return "STANDIN";
    return name;
}

} // namespace

BOOL GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize) {
    if (DWORD fault = WindowsSettings::EnterCall("GetComputerNameA")) {
        SetLastError(fault);
        return FALSE;
    }
    if (nSize == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string name = WindowsSettings::Get().computerName.value_or(MachineName());
    // The size counts the terminator on failure but not on success: "ABCD" asks for 5 and then
    // reports 4.
    if (lpBuffer == nullptr || *nSize < name.size() + 1) {
        *nSize = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::memcpy(lpBuffer, name.c_str(), name.size() + 1);
    *nSize = static_cast<DWORD>(name.size());
    return TRUE;
}
