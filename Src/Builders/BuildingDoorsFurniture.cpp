#include "Builders/BuildingOrchestrator.hpp"

#include "Builders/DoorBuilder.hpp"
#include "Builders/DoorWallGrid.hpp"
#include "Builders/FurnitureBuilder.hpp"
#include "Builders/StoryFloorIndex.hpp"
#include "Core/ErrorAggregation.hpp"
#include "Core/HostRecords.hpp"
#include "Core/LoggableText.hpp"
#include "Core/Logger.hpp"

#include <cmath>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("BuildingOrchestrator");

// The limit handed to NearestElevation when an object's floor is sought by height. With elevations
// 0, 3000 and 6000, a Z of 7200 is 1200 away from 6000 and matches, while 11500 is 5500 away and
// goes on to the first-story fallback.
constexpr double kFurnitureElevationTolerance = 5000.0; // mm

// An empty unit id never counts as hotlinked, so doors and objects without a unit take the
// ordinary path.
bool InSet(const HotlinkedUnitSet& set, const GS::UniString& unitId) {
    return !unitId.IsEmpty() && set.ContainsKey(unitId);
}

// The walls the door builder may choose from: those of the list within its reach. An ordinary
// door with none near gets the whole list, so that the builder reports the nearest distance.
GS::Array<API_Guid> DoorCandidates(GS::Array<API_Guid> near, const GS::Array<API_Guid>& all, bool hotlinked) {
    // A hotlinked door keeps its empty list. Offering it the distant walls would be wrong, since
    // its own wall may lie inside the module, and the caller reads APIERR_NOTFOUND as exactly that
    // case.
    if (near.IsEmpty() && !hotlinked)
        return all;
    return near;
}

} // namespace

void BuildingOrchestrator::GroupWallsByFloor(const GS::Array<API_Guid>& createdWalls,
                                             WallsByFloor& wallsByFloor, DoorWallGrid& grid) {
    GS::Array<short> floorOrder;
    for (const API_Guid& guid : createdWalls) {
        auto wall = ClearedRecord<API_Element>();
        wall.header.guid = guid;
        if (ACAPI_Element_Get(&wall) != NoError)
            continue;
        const short floor = wall.header.floorInd;
        if (GS::Array<API_Guid>* list = wallsByFloor.GetPtr(floor)) {
            list->Push(guid);
        } else {
            wallsByFloor.Add(floor, GS::Array<API_Guid>{guid});
            floorOrder.Push(floor);
        }
        grid.Add(floor, guid, wall.wall.begC, wall.wall.endC);
    }
    Logger::Info(kTag, GS::UniString::Printf("Pre-grouped %d walls into %d floors for door placement",
                                             static_cast<int>(createdWalls.GetSize()),
                                             static_cast<int>(wallsByFloor.GetSize())));
    GS::UniString floors("Floors with walls: [");
    for (UIndex i = 0; i < floorOrder.GetSize(); ++i) {
        if (i > 0)
            floors += ", ";
        floors += GS::UniString::Printf("%d (%d walls)", static_cast<int>(floorOrder[i]),
                                        static_cast<int>(wallsByFloor[floorOrder[i]].GetSize()));
    }
    floors += "]";
    Logger::Debug(kTag, floors);
}

GSErrCode BuildingOrchestrator::CreateBuildingDoors(
    const TavroBuildingData& building, const GS::HashTable<GS::UniString, short>& storyFloors,
    const WallsByFloor& wallsByFloor, const GS::Array<API_Guid>& createdWalls, const DoorWallGrid& grid,
    const HotlinkedUnitSet& hotlinkedUnits, ElementCounts& doors) {
    static const GS::Array<API_Guid> noWalls;
    Int32 entrancePlaced = 0;
    Int32 interiorSkipped = 0;
    for (const Transition& door : building.transitions) {
        if (door.type != "door")
            continue;
        const bool hotlinked = InSet(hotlinkedUnits, door.unitId);
        const API_Coord point = DoorBuilder::DoorPoint(door);
        GS::Array<API_Guid> candidates;
        short floor = 0;
        if (!storyFloors.Get(door.storyId, &floor)) {
            if (!hotlinked)
                Logger::Warning(kTag,
                                GS::UniString::Printf(
                                    "Door '%T': Story ID '%T' not found in story levels, using all walls",
                                    LoggableText(door.id).ToPrintf(), LoggableText(door.storyId).ToPrintf()));
            candidates = DoorCandidates(grid.NearOnAnyFloor(point), createdWalls, hotlinked);
        } else if (const GS::Array<API_Guid>* floorWalls = wallsByFloor.GetPtr(floor)) {
            candidates = DoorCandidates(grid.NearOnFloor(floor, point), *floorWalls, hotlinked);
        } else if (!hotlinked) {
            Logger::Warning(kTag,
                            GS::UniString::Printf(
                                "Door '%T': Story ID '%T' maps to floor %d, but no walls exist on that floor",
                                LoggableText(door.id).ToPrintf(), LoggableText(door.storyId).ToPrintf(),
                                static_cast<int>(floor)));
        }

        API_Guid placed = APINULLGuid;
        const GSErrCode err = DoorBuilder::CreateDoor(door, candidates, placed, hotlinked);
        if (err == NoError) {
            ++doors.succeeded;
            if (hotlinked)
                ++entrancePlaced;
        } else if (hotlinked && err == APIERR_BADPARS) {
            ++interiorSkipped; // no story wall near: the door is inside the module
        } else {
            ++doors.failed;
        }
    }
    if (entrancePlaced > 0 || interiorSkipped > 0)
        Logger::Info(
            kTag, GS::UniString::Printf("Hotlinked unit doors: %d entrance doors placed in story walls, "
                                        "%d interior doors skipped (walls in hotlink modules)",
                                        static_cast<int>(entrancePlaced), static_cast<int>(interiorSkipped)));
    return NoError;
}

GSErrCode BuildingOrchestrator::CreateBuildingFurniture(const TavroBuildingData& building,
                                                        const StoryPreparationResult& preparation, short,
                                                        const HotlinkedUnitSet& hotlinkedUnits,
                                                        ElementCounts& furniture) {
    const USize total = building.furnitureObjects.GetSize();
    // Leaves before the aggregation scope opens, so a building without furniture logs nothing
    // here.
    if (total == 0)
        return NoError;
    Logger::Info(kTag, GS::UniString::Printf("Creating %d furniture items from building data...",
                                             static_cast<int>(total)));
    ErrorAggregation::AggregationScope scope("Furniture Creation", total);
    // Objects without templates are not counted as failed. The planned-failure count in
    // CreateBuildingFromVariantData keeps the same rule, so change both together.
    if (building.furnitureTemplates.IsEmpty()) {
        Logger::Warning(kTag, "Furniture instances provided but no templates found - skipping");
        return NoError;
    }
    Logger::Info(kTag, GS::UniString::Printf("Using %d furniture templates",
                                             static_cast<int>(building.furnitureTemplates.GetSize())));
    int withUnit = 0;
    for (const FurnitureObject& object : building.furnitureObjects)
        if (!object.unitId.IsEmpty())
            ++withUnit;
    Logger::Info(kTag, GS::UniString::Printf(
                           "Furniture: %d with unitId, %d without unitId, %d hotlinkedUnitIds", withUnit,
                           static_cast<int>(total) - withUnit, static_cast<int>(hotlinkedUnits.GetSize())));

    // Built once and shared by the floor lookup of every object in the loop.
    const StoryFloorIndex stories(building, preparation.elevationToFloor);
    int skipped = 0;
    for (const FurnitureObject& object : building.furnitureObjects) {
        // Skipped objects are neither succeeded nor failed: of 50 objects with 12 in placed units,
        // the two counts add up to 38.
        if (InSet(hotlinkedUnits, object.unitId)) {
            ++skipped;
            continue;
        }
        const short floor = ResolveFurnitureFloor(object, stories);
        API_Guid placed = APINULLGuid;
        if (FurnitureBuilder::CreateFurniture(object, building.furnitureTemplates, floor, placed) ==
            NoError) {
            ++furniture.succeeded;
            scope.RecordSuccess();
        } else {
            ++furniture.failed;
            scope.RecordFailure();
        }
    }
    if (skipped > 0)
        Logger::Info(
            kTag, GS::UniString::Printf("Skipped %d furniture items (already in hotlink modules)", skipped));
    return NoError;
}

short BuildingOrchestrator::ResolveFurnitureFloor(const FurnitureObject& object,
                                                  const StoryFloorIndex& stories) {
    const GS::UniString shownId = LoggableText(object.id);
    const GS::UniChar* id = shownId.ToPrintf();
    if (!object.storyId.IsEmpty()) {
        Logger::Debug(kTag, GS::UniString::Printf("Furniture '%T': Attempting to use storyId='%T'", id,
                                                  LoggableText(object.storyId).ToPrintf()));
        if (const TavroStory* story = stories.FindStory(object.storyId)) {
            const short floor = stories.FloorOf(story->heightOffset);
            Logger::Debug(
                kTag,
                GS::UniString::Printf(
                    "Furniture '%T': Matched storyId to story elevation %.0f mm -> floor %d (with offset)",
                    id, story->heightOffset, static_cast<int>(floor)));
            return floor;
        }
        Logger::Warning(kTag, GS::UniString::Printf("Furniture '%T': storyId='%T' does not match any story",
                                                    id, LoggableText(object.storyId).ToPrintf()));
    }

    const double z = object.location.z;
    if (z != 0.0) {
        Logger::Debug(kTag,
                      GS::UniString::Printf("Furniture '%T': Attempting to use Z-coordinate %.0f mm", id, z));
        double key = 0.0;
        if (stories.NearestElevation(z, kFurnitureElevationTolerance, key)) {
            const short floor = stories.FloorOf(key);
            Logger::Debug(kTag,
                          GS::UniString::Printf("Furniture '%T': Matched Z-coordinate to elevation %.0f mm "
                                                "(distance: %.0f mm) -> floor %d (with offset)",
                                                id, key, std::fabs(key - z), static_cast<int>(floor)));
            return floor;
        }
        Logger::Warning(
            kTag,
            GS::UniString::Printf(
                "Furniture '%T': Z-coordinate %.0f mm not within tolerance of any story elevation", id, z));
    }

    const TavroBuildingData& building = stories.Building();
    if (building.stories.IsEmpty()) {
        Logger::Warning(
            kTag, GS::UniString::Printf("Furniture '%T': No stories available, using ground floor (0)", id));
        return 0;
    }
    const short floor = stories.FloorOf(building.stories[0].heightOffset);
    Logger::Warning(
        kTag, GS::UniString::Printf("Furniture '%T': Using fallback to first story (floor %d with offset)",
                                    id, static_cast<int>(floor)));
    return floor;
}

} // namespace Tavro::Builders
