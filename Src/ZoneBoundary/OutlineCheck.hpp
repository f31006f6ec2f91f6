#pragma once

#include "ZoneBoundary/WallGraph.hpp"

#include <vector>

// Checks that a room outline found from the walls can stand for the room around a point.
namespace OutlineCheck {

// No two edges of the closed ring meet except neighbours at their shared corner, and no corner
// turns straight back.
bool IsSimple(const std::vector<Point2D>& ring);

// The point lies inside or on the body of a wall: its reference line widened by half its
// thickness to each side, between its ends.
bool InsideWallBody(const std::vector<WallGraphSegment>& walls, const API_Coord& point);

} // namespace OutlineCheck
