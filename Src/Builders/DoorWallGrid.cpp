#include "Builders/DoorWallGrid.hpp"

#include <algorithm>
#include <cmath>

namespace Tavro::Builders {

namespace {

// Metres. Cells of a few rooms' size keep the table small: a long facade or corridor wall goes
// into few cells, and the distance test sorts out the walls of a cell that are not near.
constexpr double kCellSize = 4.0;
// Beyond this (metres) a coordinate is not put on the grid.
constexpr double kMaxCoordinate = 1.0e6;
// Most cells one line may cover before it is offered to every door instead.
constexpr double kMaxCellsPerLine = 1.0e5;
// Lines whose distance exceeds the reach by less than this still count as within it.
constexpr double kDistanceMargin = 1.0e-9;

double DistanceToLine(const API_Coord& point, const API_Coord& begin, const API_Coord& end) {
    const double dx = end.x - begin.x;
    const double dy = end.y - begin.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    if (lengthSquared > 0.0)
        t = std::clamp(((point.x - begin.x) * dx + (point.y - begin.y) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(point.x - (begin.x + t * dx), point.y - (begin.y + t * dy));
}

bool Placeable(const API_Coord& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::fabs(point.x) <= kMaxCoordinate &&
           std::fabs(point.y) <= kMaxCoordinate;
}

std::int64_t CellOf(double coordinate) {
    return static_cast<std::int64_t>(std::floor(coordinate / kCellSize));
}

} // namespace

std::size_t DoorWallGrid::CellHash::operator()(const Cell& cell) const {
    return std::hash<std::int64_t>()(cell.x * 73856093) ^ std::hash<std::int64_t>()(cell.y * 19349663);
}

void DoorWallGrid::Layer::Add(const API_Guid& wall, const API_Coord& begin, const API_Coord& end) {
    if (std::hypot(end.x - begin.x, end.y - begin.y) < DoorBuilder::kMinWallLength)
        return;
    const UIndex position = lines.GetSize();
    lines.Push(Line{wall, begin, end});
    if (!Placeable(begin) || !Placeable(end)) {
        unplaced.Push(position);
        return;
    }
    const std::int64_t x0 = CellOf(std::min(begin.x, end.x) - kReach);
    const std::int64_t x1 = CellOf(std::max(begin.x, end.x) + kReach);
    const std::int64_t y0 = CellOf(std::min(begin.y, end.y) - kReach);
    const std::int64_t y1 = CellOf(std::max(begin.y, end.y) + kReach);
    if (static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1) > kMaxCellsPerLine) {
        unplaced.Push(position);
        return;
    }
    // A cell takes the line when some point of the cell can be within reach of it: its centre
    // within reach plus half the cell's diagonal.
    const double cellReach = kReach + kCellSize * std::sqrt(0.5) + kDistanceMargin;
    for (std::int64_t x = x0; x <= x1; ++x) {
        for (std::int64_t y = y0; y <= y1; ++y) {
            const API_Coord centre{(static_cast<double>(x) + 0.5) * kCellSize,
                                   (static_cast<double>(y) + 0.5) * kCellSize};
            if (DistanceToLine(centre, begin, end) > cellReach)
                continue;
            const Cell cell{x, y};
            if (GS::Array<UIndex>* list = cells.GetPtr(cell))
                list->Push(position);
            else
                cells.Add(cell, GS::Array<UIndex>{position});
        }
    }
}

GS::Array<API_Guid> DoorWallGrid::Layer::Near(const API_Coord& point) const {
    GS::Array<API_Guid> walls;
    if (!Placeable(point)) {
        for (const Line& line : lines)
            walls.Push(line.wall);
        return walls;
    }
    static const GS::Array<UIndex> none;
    const GS::Array<UIndex>* inCell = cells.GetPtr(Cell{CellOf(point.x), CellOf(point.y)});
    const GS::Array<UIndex>& placed = inCell != nullptr ? *inCell : none;
    // Both lists ascend; merge them so the walls keep the order they were added in.
    UIndex i = 0;
    UIndex j = 0;
    while (i < placed.GetSize() || j < unplaced.GetSize()) {
        const bool takePlaced = j >= unplaced.GetSize() || (i < placed.GetSize() && placed[i] < unplaced[j]);
        const Line& line = lines[takePlaced ? placed[i++] : unplaced[j++]];
        // Not a number stays in: the door builder decides about such a line.
        if (!(DistanceToLine(point, line.begin, line.end) > kReach + kDistanceMargin))
            walls.Push(line.wall);
    }
    return walls;
}

void DoorWallGrid::Add(short floor, const API_Guid& wall, const API_Coord& begin, const API_Coord& end) {
    if (!floors.ContainsKey(floor))
        floors.Add(floor, Layer());
    floors.GetPtr(floor)->Add(wall, begin, end);
    everyFloor.Add(wall, begin, end);
}

GS::Array<API_Guid> DoorWallGrid::NearOnFloor(short floor, const API_Coord& point) const {
    const Layer* layer = floors.GetPtr(floor);
    return layer != nullptr ? layer->Near(point) : GS::Array<API_Guid>();
}

GS::Array<API_Guid> DoorWallGrid::NearOnAnyFloor(const API_Coord& point) const {
    return everyFloor.Near(point);
}

} // namespace Tavro::Builders
