#include "Commands/DeferredBuildingCache.hpp"

#include <mutex>
#include <utility>

namespace JSCommands {

namespace {

struct CacheState {
    std::mutex mutex;
    bool hasData = false;
    TavroBuildingData building;
    DeferredBuildingCache::StoryPreparationResult prepared;
};

CacheState& State() {
    static CacheState state;
    return state;
}

// Moves from into to and leaves from as a new empty record (a moved-from table is not one).
template <typename T> void MoveOut(T& from, T& to) {
    to = std::exchange(from, T{});
}

void MoveBuilding(TavroBuildingData& from, TavroBuildingData& to) {
    MoveOut(from.stories, to.stories);
    MoveOut(from.units, to.units);
    MoveOut(from.transitions, to.transitions);
    MoveOut(from.furnitureObjects, to.furnitureObjects);
    MoveOut(from.furnitureTemplates, to.furnitureTemplates);
}

} // namespace

void DeferredBuildingCache::Store(TavroBuildingData& building, StoryPreparationResult& prepared) {
    // Declared before the lock, so that the replaced building is freed after it.
    TavroBuildingData released;
    StoryPreparationResult releasedStories;
    CacheState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    MoveBuilding(state.building, released);
    MoveOut(state.prepared, releasedStories);
    MoveBuilding(building, state.building);
    MoveOut(prepared, state.prepared);
    state.hasData = true;
}

bool DeferredBuildingCache::Take(TavroBuildingData& building, StoryPreparationResult& prepared) {
    CacheState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.hasData)
        return false;
    MoveBuilding(state.building, building);
    MoveOut(state.prepared, prepared);
    state.hasData = false;
    return true;
}

void DeferredBuildingCache::Clear() {
    // Taken into these, the building is freed after the lock.
    TavroBuildingData released;
    StoryPreparationResult releasedStories;
    Take(released, releasedStories);
}

} // namespace JSCommands
