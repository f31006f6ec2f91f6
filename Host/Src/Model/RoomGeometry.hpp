#pragma once

#include "API/APITypes.h"

#include <vector>

// The geometry of the host's room detection, on plain points (metres); computed exactly.
namespace Model::RoomGeometry {

using Ring = std::vector<API_Coord>;

struct Room {
    enum class Answer { Found, InWall, Outside };
    Answer answer = Answer::Outside;
    // With Found: the outline (counter-clockwise) and then the holes (clockwise), none closed, each
    // starting at its lowest-leftmost corner, holes in the order of their first corner; corners on a
    // straight run are left out.
    std::vector<Ring> contours;
};

struct Segment {
    API_Coord begin {};
    API_Coord end {};
};

// The room by the walls' inner edges: the bounded face of the complement of the union of the
// footprints that holds the point; what stands inside it (a column, a loop of walls) is a hole. A
// point inside a footprint or on its edge is InWall, one that no union encloses Outside.
Room ByInnerEdges(const std::vector<Ring>& footprints, const API_Coord& at);

// The room by the walls' reference lines: the bounded face of their arrangement that holds the
// point, its inner loops holes. Lines that bound no area (dead ends, bridges, free-standing walls)
// are left out. A point inside a footprint or on a line is InWall, one in the unbounded face Outside.
Room ByReferenceLines(const std::vector<Segment>& lines, const std::vector<Ring>& footprints,
                      const API_Coord& at);

} // namespace Model::RoomGeometry
