#pragma once

// The Windows names the add-on calls.
#include "minwindef.h"
#include "shellapi.h"
#include "synchapi.h"
