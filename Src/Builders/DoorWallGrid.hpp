#pragma once

#include "Builders/DoorBuilder.hpp"

#include "ACAPinc.h"
#include "Array.hpp"
#include "HashTable.hpp"

#include <cstdint>

namespace Tavro::Builders {

// Wall lines (metres) on a grid of cells, so that a door is offered only the walls within the
// door builder's reach of its point instead of every wall. Each floor has its own grid and one
// more holds the walls of every floor. Candidates keep the order the walls were added in, so the
// door builder resolves ties as it would over the whole list.
class DoorWallGrid {
public:
    static constexpr double kReach = DoorBuilder::kMaxWallDistance; // metres

    void Add(short floor, const API_Guid& wall, const API_Coord& begin, const API_Coord& end);
    // The walls of the floor within reach of the point (all of the floor's walls for a point
    // that cannot be placed on the grid).
    GS::Array<API_Guid> NearOnFloor(short floor, const API_Coord& point) const;
    // The same over the walls of every floor.
    GS::Array<API_Guid> NearOnAnyFloor(const API_Coord& point) const;

private:
    struct Cell {
        std::int64_t x = 0;
        std::int64_t y = 0;
        bool operator==(const Cell& other) const { return x == other.x && y == other.y; }
    };
    struct CellHash {
        std::size_t operator()(const Cell& cell) const;
    };

    // The walls of one floor (or of every floor).
    struct Layer {
        struct Line {
            API_Guid wall {};
            API_Coord begin {};
            API_Coord end {};
        };
        GS::Array<Line> lines;
        GS::HashTable<Cell, GS::Array<UIndex>, CellHash> cells; // line positions, ascending
        GS::Array<UIndex> unplaced; // lines too large or not finite: offered to every door

        void Add(const API_Guid& wall, const API_Coord& begin, const API_Coord& end);
        GS::Array<API_Guid> Near(const API_Coord& point) const;
    };

    GS::HashTable<short, Layer> floors;
    Layer everyFloor;
};

} // namespace Tavro::Builders
