/*
 * Answers attribute queries through stat, telling only directories from everything else; a null
 * name and every stat failure alike report file not found.
 */
#include "WindowsSettings.hpp"
#include "Windows.h"

#include <sys/stat.h>

DWORD GetFileAttributesA(LPCSTR lpFileName) {
    if (DWORD fault = WindowsSettings::EnterCall("GetFileAttributesA")) {
        SetLastError(fault);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat info {};
    if (lpFileName == nullptr || stat(lpFileName, &info) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}
