#pragma once

#include "Builders/StoryMappingUtils.hpp"
#include "Data/BuildingRecords.hpp"

#include "Array.hpp"
#include "HashTable.hpp"

namespace Tavro::Builders {

// A building's stories by id and the floors of the prepared elevations, built once per import so
// that the lookups of each element are hash lookups or a binary search.
class StoryFloorIndex {
public:
    StoryFloorIndex(const TavroBuildingData& building, const ElevationToFloorMap& elevationToFloor);

    const TavroBuildingData& Building() const { return building; }
    // The first story with this id, or null.
    const TavroStory* FindStory(const GS::UniString& id) const;
    // The floor of an elevation (mm), as StoryMappingUtils::GetFloorIndexForElevation gives it.
    short FloorOf(double elevationMm) const;
    // The key of the map nearest to z and closer than tolerance (the lower of two as near);
    // false when there is none.
    bool NearestElevation(double z, double tolerance, double& key) const;
    // The keys of the map in ascending order (those that are not a number left out).
    const GS::Array<double>& SortedElevations() const { return sorted; }

private:
    const TavroBuildingData& building;
    const ElevationToFloorMap& elevationToFloor;
    GS::HashTable<GS::UniString, UIndex> storyById;
    GS::Array<double> sorted;
};

} // namespace Tavro::Builders
