#pragma once

#include "Data/BuildingRecords.hpp"
#include "Data/SpaceRecords.hpp"

// The numbers the add-on accepts from the page, in millimetres: generous for real buildings and
// far inside the range where doubles lose millimetres. A finite value outside its range refuses
// the whole input before anything is changed; values that are not finite are left to the
// builders, which pass them over.
namespace AcceptedRanges {

constexpr double MaxCoordinateMm = 1e8; // coordinates and elevations: within +-100 km
constexpr double MaxLengthMm = 1e6;     // thicknesses, widths and heights: up to 1 km

// True when every number lies in its range; otherwise false with an error naming the first field
// outside it and its value, e.g. "stories[2].heightOffset: 1e+308 mm is outside ±1e+08 mm".
bool CheckBuilding(const TavroBuildingData& building, GS::UniString& error);
bool CheckSpaces(const TavroSpaceData& spaces, GS::UniString& error);
bool CheckPlan(const PlanTemplate& plan, GS::UniString& error);
// One coordinate or elevation under its field name.
bool CheckCoordinate(const char* field, double valueMm, GS::UniString& error);

} // namespace AcceptedRanges
