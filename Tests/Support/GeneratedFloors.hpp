#pragma once

#include "ProjectGenerator.hpp"

#include <vector>

// Ground floors of generated projects as the wall graph and CGAL's arrangement take them, with
// points inside rooms spread over the floor (benchmark and differential test).
namespace TavroTest {

struct GeneratedFloor {
    std::vector<GeneratedWall> walls;
    std::vector<API_Coord> points; // each inside one room, away from its walls
};

// The ground floor of the smallest project grid (seed 1) with at least `walls` walls; the points
// lie in eight rooms, the first near the middle of the floor.
GeneratedFloor GridFloor(int walls);

// The same kind of floor (seed 2), the grid whose wall count is nearest to `walls`, after these
// changes: every second
// room gets a wall along its diagonal, every fourth wall is drawn twice (every eighth reversed),
// every fifth wall along a line has a wall overlapping it and its neighbour from middle to
// middle, and the whole plan is sheared (x + 0.25 y), so that no cross wall stays upright. The
// shear keeps every end that lies on a line exactly on it. The points lie in eight rooms, in the
// half beside the diagonal where there is one.
GeneratedFloor ObliqueFloor(int walls);

} // namespace TavroTest
