#pragma once

#include "API/APITypes.h"

// Hotlink nodes and module files are added with the hotlinked modules.
