#pragma once

#include "ZoneBoundary/ZoneBoundaryUtils.hpp"

#include <deque>
#include <vector>

// The room search as this test program sees it: FakeZoneBoundary.cpp defines
// ZoneBoundaryUtils::ExtractZoneDataAtPoint, and the linker takes it over the add-on's own.
namespace FakeZoneBoundary {

struct Answer {
    ZoneBoundaryUtils::ZoneExtractionResult result;
    bool throws = false;
};

// The next searches answer these, in order; with none queued a search finds no room.
void Queue(const Answer& answer);
void QueueRoom(const char* zoneJson);
std::vector<API_Coord> Points(); // the points searched so far
void Reset();

} // namespace FakeZoneBoundary
