#pragma once

#include "API/APITypes.h"

// The library manager's calls are added with the embedded library.
