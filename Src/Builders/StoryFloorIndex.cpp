/*
 * Answers story and floor lookups from an id table and a sorted key list filled once in the
 * constructor; the building and the map are held by reference, so both must outlive the index and
 * stay unchanged.
 */
#include "Builders/StoryFloorIndex.hpp"

#include "Builders/NearestElevation.hpp"

#include <algorithm>
#include <cmath>

namespace Tavro::Builders {

StoryFloorIndex::StoryFloorIndex(const TavroBuildingData& building,
                                 const ElevationToFloorMap& elevationToFloor)
    : building(building), elevationToFloor(elevationToFloor) {
    for (UIndex i = 0; i < building.stories.GetSize(); ++i)
        storyById.Add(building.stories[i].id, i); // the first story of an id wins
    elevationToFloor.EnumerateKeys([this](double key) {
        // A NaN compares false with everything, which would break the ordering that std::sort and
        // the binary search in NearestElevation rely on.
        if (!std::isnan(key))
            sorted.Push(key);
    });
    std::sort(sorted.begin(), sorted.end());
}

const TavroStory* StoryFloorIndex::FindStory(const GS::UniString& id) const {
    const UIndex* index = storyById.GetPtr(id);
    return index != nullptr ? &building.stories[*index] : nullptr;
}

short StoryFloorIndex::FloorOf(double elevationMm) const {
    return StoryMappingUtils::GetFloorIndexForElevation(elevationMm, elevationToFloor);
}

bool StoryFloorIndex::NearestElevation(double z, double tolerance, double& key) const {
    // The nearest key is the first key at or above z or the one before it.
    const auto above = std::lower_bound(sorted.begin(), sorted.end(), z);
    Builders::NearestElevation nearest(z, tolerance);
    // Only the two neighbours of z can be nearest; key is left untouched when neither is accepted.
    if (above != sorted.begin())
        nearest.Offer(*(above - 1));
    if (above != sorted.end())
        nearest.Offer(*above);
    if (nearest.Found())
        key = nearest.Key();
    return nearest.Found();
}

} // namespace Tavro::Builders
