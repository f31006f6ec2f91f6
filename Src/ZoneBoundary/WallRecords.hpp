#pragma once

#include "API/APIElements.h"

#include <vector>

namespace Tavro::ZoneBoundary {

// Every wall of the project, on every story, that can be read, in the host's list order (each
// read once); the code of the wall list, whose walls are read also when it failed.
GSErrCode ReadAllWalls(std::vector<API_WallType>& walls);

} // namespace Tavro::ZoneBoundary
