#pragma once

#include "GSGuid.hpp"

#include <string>

// The add-on's palettes by their names in scenarios, "native" and "browser".
GS::Guid PaletteGuid(const std::string& window);
