#include "GeneratedFloors.hpp"

#include <utility>

namespace TavroTest {

namespace {

GeneratedProject GroundFloor(int rooms, unsigned seed) {
    ProjectShape shape;
    shape.stories = 1;
    shape.rooms = rooms;
    shape.seed = seed;
    return GenerateProject(shape);
}

// The middle room first, then seven spread from the first room to the last.
std::vector<std::size_t> SampledRooms(std::size_t count) {
    std::vector<std::size_t> rooms{count / 2};
    for (std::size_t p = 0; p <= 6; ++p)
        rooms.push_back(p * (count - 1) / 6);
    return rooms;
}

API_Coord Centroid(const std::vector<API_Coord>& corners) {
    API_Coord c = {};
    for (const API_Coord& p : corners) {
        c.x += p.x / static_cast<double>(corners.size());
        c.y += p.y / static_cast<double>(corners.size());
    }
    return c;
}

GeneratedFloor Oblique(int rooms) {
    const GeneratedProject project = GroundFloor(rooms, 2);
    GeneratedFloor floor;
    floor.walls = project.walls;
    const int k = rooms;
    auto copy = [&](const GeneratedWall& wall, API_Coord begin, API_Coord end) {
        GeneratedWall added = wall;
        added.id = std::to_string(floor.walls.size() + 1);
        added.id.insert(0, 1, 'W');
        added.begin = begin;
        added.end = end;
        floor.walls.push_back(added);
    };
    // The zone's corners on the reference lines: its left cross wall's begin, its right one's end.
    for (std::size_t z = 1; z < project.zones.size(); z += 2) {
        const GeneratedZone& zone = project.zones[z];
        copy(project.walls[zone.bounds[3]], project.walls[zone.bounds[3]].begin,
             project.walls[zone.bounds[1]].end);
    }
    for (std::size_t w = 0; w < project.walls.size(); w += 4) {
        const GeneratedWall& wall = project.walls[w];
        if (w % 8 == 0)
            copy(wall, wall.begin, wall.end);
        else
            copy(wall, wall.end, wall.begin);
    }
    // The walls along the lines come first, k per line from left to right.
    for (std::size_t w = 0; w < static_cast<std::size_t>((k + 1) * k); w += 5) {
        if (static_cast<int>(w % k) == k - 1)
            continue;
        const GeneratedWall& a = project.walls[w];
        const GeneratedWall& b = project.walls[w + 1];
        API_Coord from = a.begin, to = b.begin;
        from.x = (a.begin.x + a.end.x) / 2;
        to.x = (b.begin.x + b.end.x) / 2;
        copy(a, from, to);
    }
    auto shear = [](API_Coord& p) { p.x += 0.25 * p.y; };
    for (GeneratedWall& wall : floor.walls) {
        shear(wall.begin);
        shear(wall.end);
    }
    for (std::size_t z : SampledRooms(project.zones.size())) {
        std::vector<API_Coord> corners =
            project.zones[z].outline; // below-left, below-right, above-right, above-left
        if (z % 2 == 1)
            corners.pop_back(); // the half below the diagonal
        API_Coord point = Centroid(corners);
        shear(point);
        floor.points.push_back(point);
    }
    return floor;
}

} // namespace

GeneratedFloor GridFloor(int walls) {
    int rooms = 1;
    while (2 * rooms * (rooms + 1) < walls)
        ++rooms;
    const GeneratedProject project = GroundFloor(rooms, 1);
    GeneratedFloor floor;
    floor.walls = project.walls;
    for (std::size_t z : SampledRooms(project.zones.size()))
        floor.points.push_back(Centroid(project.zones[z].outline));
    return floor;
}

GeneratedFloor ObliqueFloor(int walls) {
    GeneratedFloor below = Oblique(1);
    for (int rooms = 2;; ++rooms) {
        GeneratedFloor above = Oblique(rooms);
        if (above.walls.size() >= static_cast<std::size_t>(walls)) {
            const double under = walls - static_cast<double>(below.walls.size());
            const double over = static_cast<double>(above.walls.size()) - walls;
            return over <= under ? above : below;
        }
        below = std::move(above);
    }
}

} // namespace TavroTest
