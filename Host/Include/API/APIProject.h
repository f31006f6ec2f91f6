#pragma once

#include "API/APITypes.h"

// The project's own information and its geolocation are added with the areas that read them.
