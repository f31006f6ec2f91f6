#pragma once

#include "minwindef.h"

constexpr INT SW_SHOWNORMAL = 1;

// Opens a file or address with the program the user chose for it; a result above 32 is success.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                        LPCWSTR lpDirectory, INT nShowCmd);
