#pragma once

#include "minwindef.h"

// Suspends the calling thread for the given number of milliseconds.
void Sleep(DWORD dwMilliseconds);
