#pragma once

#include "minwindef.h"

constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

// Fails with ERROR_BUFFER_OVERFLOW and the needed size (with the terminator) in *nSize when
// the buffer is too small; on success *nSize is the length without the terminator.
BOOL GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize);
