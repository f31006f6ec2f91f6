#pragma once

// The Windows names the add-on calls.
#include "minwindef.h"
#include "winerror.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "libloaderapi.h"
#include "shellapi.h"
#include "synchapi.h"
#include "winbase.h"
