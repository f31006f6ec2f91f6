#include "Builders/StoryFloorIndex.hpp"

#include <algorithm>
#include <cmath>

namespace Tavro::Builders {

StoryFloorIndex::StoryFloorIndex(const TavroBuildingData& building,
                                 const ElevationToFloorMap& elevationToFloor)
    : building(building), elevationToFloor(elevationToFloor) {
    for (UIndex i = 0; i < building.stories.GetSize(); ++i)
        storyById.Add(building.stories[i].id, i); // the first story of an id wins
    elevationToFloor.EnumerateKeys([this](double key) {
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
    if (const short* floor = elevationToFloor.GetPtr(elevationMm))
        return *floor;
    return StoryMappingUtils::GetFloorIndexForElevation(elevationMm, elevationToFloor);
}

bool StoryFloorIndex::NearestElevation(double z, double tolerance, double& key) const {
    if (std::isnan(z) || sorted.IsEmpty())
        return false;
    // The nearest key is the first key at or above z or the one before it; the lower wins a tie.
    const auto above = std::lower_bound(sorted.begin(), sorted.end(), z);
    bool found = false;
    double best = tolerance;
    auto consider = [&](double candidate) {
        const double distance = std::fabs(candidate - z);
        if (distance < best) {
            found = true;
            best = distance;
            key = candidate;
        }
    };
    if (above != sorted.begin())
        consider(*(above - 1));
    if (above != sorted.end())
        consider(*above);
    return found;
}

} // namespace Tavro::Builders
