#pragma once

#include "minwindef.h"

// The calling thread's last error.
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);
