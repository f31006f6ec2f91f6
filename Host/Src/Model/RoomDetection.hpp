#pragma once

#include "Project.hpp"

namespace Model {

// The outline of the room around an automatic zone's reference point, from the walls of its
// story (contour 0 the outer one, then the holes); or the host's polygon error.
GSErrCode DetectRoom(const Project& project, const API_ZoneType& zone,
                     std::vector<std::vector<API_Coord>>* contours);

} // namespace Model
