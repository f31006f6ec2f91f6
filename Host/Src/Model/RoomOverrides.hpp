#pragma once

#include "ACAPinc.h"

#include <vector>

namespace Model {

// What the project says the host's room detection answers at a point, in place of detecting it:
// a failure with a code, or an outline (contour 0, then the holes).
struct RoomOverride {
    enum class Method { Inner, Reference, Both };
    API_Coord at = {};
    Method method = Method::Both;
    GSErrCode fail = NoError;
    std::vector<std::vector<API_Coord>> contours;
};

// The first override for a zone's reference point (within 1e-6 m) and method; null when none.
const RoomOverride* FindRoomOverride(const std::vector<RoomOverride>& rooms, const API_Coord& at,
                                     bool referenceLine);

} // namespace Model
