#pragma once

#include "Builders/BuildingOrchestrator.hpp"
#include "Data/BuildingRecords.hpp"

namespace JSCommands {

// The building whose stories importBuildingFromVariantData prepared, kept for
// importZonesFromSpaces to build. Holds at most one building; it passes in and out by move.
// The lock is held only while the fields are moved or cleared.
class DeferredBuildingCache {
public:
    using StoryPreparationResult = Tavro::Builders::BuildingOrchestrator::StoryPreparationResult;

    // Replaces what the cache held; building and prepared are left empty.
    static void Store(TavroBuildingData& building, StoryPreparationResult& prepared);
    // Moves the kept building out and empties the cache; false (building and prepared
    // untouched) when it held none.
    static bool Take(TavroBuildingData& building, StoryPreparationResult& prepared);
    // Releases what the cache held.
    static void Clear();
};

} // namespace JSCommands
