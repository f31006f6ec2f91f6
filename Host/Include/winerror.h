/*
 * Names system error codes as DWORD, the type GetLastError returns, so the two compare without a
 * cast.
 */
#pragma once

#include "minwindef.h"

// System error codes the stand-in sets.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
// GetComputerNameA reports a short buffer with this code, GetModuleFileNameA with
// ERROR_INSUFFICIENT_BUFFER.
constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
