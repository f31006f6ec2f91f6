#include "Builders/BuildingOrchestrator.hpp"

#include "Builders/DoorWallGrid.hpp"
#include "Builders/HotlinkModuleManager.hpp"
#include "Builders/MappedAttributes.hpp"
#include "Builders/SlabBuilder.hpp"
#include "Builders/StoryFloorIndex.hpp"
#include "Builders/ZoneBuilder.hpp"
#include "Core/Logger.hpp"

#include <functional>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("BuildingOrchestrator");

constexpr double kSlabThickness = 500.0;      // mm
constexpr double kWallDedupTolerance = 500.0; // mm
// How many elevations the summary lists one by one; with seven, it shows five lines and "2 more
// floors".
constexpr USize kListedFloors = 5;

// Runs the body as one undo step. A command the host refused without running its body is
// logged at ERROR and its planned elements are counted as failed; a command that ran and still
// answered an error only gets the warning.
void RunPhase(const char* name, const char* failureText, const std::function<GSErrCode()>& body,
              const std::function<void()>& countPlannedAsFailed) {
    // The error code alone does not tell whether the host refused the command or the body ran
    // first. The flag is set before the body starts, so it is true even when the body fails.
    bool ran = false;
    const GSErrCode err = ACAPI_CallUndoableCommand(GS::UniString(name), [&] {
        ran = true;
        return body();
    });
    if (err == NoError)
        return;
    // failureText must contain a single %d, which takes the error code.
    const GS::UniString text = GS::UniString::Printf(failureText, static_cast<int>(err));
    // A body that ran has kept its own counts, and adding the planned elements would count them
    // twice: 8 slabs made and 2 failed would turn into 12 failed.
    if (ran) {
        Logger::Warning(kTag, text);
        return;
    }
    Logger::Error(kTag, text);
    countPlannedAsFailed();
}

// Used both when creating and when counting planned elements as failed, so that the two cover the
// same stories.
bool HasOutline(const TavroStory& story) {
    return !story.polygon.polylines.IsEmpty();
}

// Counts distinct building ids. Stories without an id are taken together as building "0", so the
// ids "A", "A" and an empty one give 2.
Int32 CountBuildingIds(const TavroBuildingData& building) {
    GS::HashTable<GS::UniString, bool> ids;
    for (const TavroStory& story : building.stories)
        ids.Add(story.buildingId.IsEmpty() ? GS::UniString("0") : story.buildingId, true);
    return static_cast<Int32>(ids.GetSize());
}

// Places the units that share plan templates as module instances; `placed` gets the units whose
// instances the model holds. False when every unit is to get its walls directly.
bool PlaceUnitModules(const TavroBuildingData& building,
                      const BuildingOrchestrator::StoryPreparationResult& preparation,
                      const TavroSpaceData* spaces, HotlinkedUnitSet& placed) {
    if (!HotlinkModuleManager::HasPlanTemplates(building))
        return false;
    GS::Array<PreparedModule> modules;
    // Runs before any undo step is opened here. An error and an empty module list are treated
    // alike: nothing has been placed yet, so every unit can still get direct walls.
    const GSErrCode prepared =
        HotlinkModuleManager::PrepareHotlinkModules(building, preparation.storyHeights, modules, spaces);
    if (prepared != NoError || modules.IsEmpty()) {
        Logger::Warning(kTag,
                        "Hotlink preparation failed - falling back to direct wall creation for all units");
        return false;
    }
    // Declared outside the command because it is needed after a failed step, to find out which
    // instances the model still holds.
    GS::HashTable<GS::UniString, API_Guid> instances;
    const GSErrCode err = ACAPI_CallUndoableCommand("Import Tavro Unit Modules", [&]() -> GSErrCode {
        Int32 count = 0;
        const GSErrCode placeErr = HotlinkModuleManager::PlaceHotlinkInstances(
            modules, preparation.storyFloors, placed, count, &instances);
        Logger::Info(kTag,
                     GS::UniString::Printf("Placed %d hotlink instances across %d modules",
                                           static_cast<int>(count), static_cast<int>(modules.GetSize())));
        // Handing the error on makes the undo command itself fail, which leads to the check below
        // instead of the early return.
        return placeErr;
    });
    if (err == NoError)
        return true;
    Logger::Warning(kTag, "Hotlink instance placement failed - falling back to direct wall creation");
    // The host may keep the instances of a failed step: those units must not get walls as well.
    HotlinkModuleManager::KeepUnitsStillPlaced(instances, placed);
    // If four units were placed and the host kept two after the failure, the set holds those two
    // and the answer is true: they are left out of wall collection and the other two get walls.
    // With none kept, all units get walls.
    return !placed.IsEmpty();
}

} // namespace

GSErrCode BuildingOrchestrator::CreateBuildingFromVariantData(const TavroBuildingData& building,
                                                              GS::UniString& message,
                                                              const StoryPreparationResult* prepared,
                                                              const TavroSpaceData* spaces,
                                                              HotlinkedUnitSet* hotlinkedUnits) {
    MappedAttributes::BeginImport();
    StoryPreparationResult localPreparation;
    if (prepared == nullptr) {
        Logger::Warning(kTag, "PrepareBuildingStories called inline - ensure this is NOT inside "
                              "ACAPI_CallUndoableCommand");
        const GSErrCode err = PrepareBuildingStories(building, localPreparation);
        if (err != NoError) {
            message = GS::UniString::Printf("Failed to prepare stories: error %d", static_cast<int>(err));
            Logger::Error(kTag, message);
            return err;
        }
    }
    const StoryPreparationResult& preparation = prepared != nullptr ? *prepared : localPreparation;

    Logger::Info(kTag, GS::UniString::Printf("Building data: %d stories, %d units, %d transitions",
                                             static_cast<int>(building.stories.GetSize()),
                                             static_cast<int>(building.units.GetSize()),
                                             static_cast<int>(building.transitions.GetSize())));
    const StoryFloorIndex stories(building, preparation.elevationToFloor);
    const GS::Array<double>& sortedElevations = stories.SortedElevations();
    const double baseElevation = sortedElevations.IsEmpty() ? 0.0 : sortedElevations[0];
    ImportCounts counts;

    // Slabs, then the gross-floor-area zones, one of each per story outline.
    GS::HashTable<short, API_Guid> slabByFloor;
    GS::Array<API_Guid> gfaZones;
    RunPhase(
        "Import Tavro Slabs", "Slab/GFA undo group failed: %d",
        [&] {
            for (const TavroStory& story : building.stories) {
                if (!HasOutline(story))
                    continue;
                const short floor = stories.FloorOf(story.heightOffset);
                API_Guid slab = APINULLGuid;
                if (SlabBuilder::CreateSlab(story.polygon, kSlabThickness, floor,
                                            story.heightOffset - baseElevation, slab) == NoError) {
                    ++counts.slabs.succeeded;
                    slabByFloor.Add(floor, slab); // the first slab of a floor stays
                } else {
                    ++counts.slabs.failed;
                }
            }
            for (const TavroStory& story : building.stories) {
                if (!HasOutline(story))
                    continue;
                const short floor = stories.FloorOf(story.heightOffset);
                API_Guid zone = APINULLGuid;
                const GSErrCode err = ZoneBuilder::CreateGFAZone(
                    story.polygon, GS::UniString::Printf("GFA Floor %d", story.level), "GFA", floor, zone);
                if (err == NoError) {
                    ++counts.gfaZones.succeeded;
                    gfaZones.Push(zone);
                } else {
                    ++counts.gfaZones.failed;
                    Logger::Warning(kTag,
                                    GS::UniString::Printf("Failed to create GFA zone for story %d: error %d",
                                                          story.level, static_cast<int>(err)));
                }
            }
            return NoError;
        },
        [&] {
            for (const TavroStory& story : building.stories) {
                if (HasOutline(story)) {
                    ++counts.slabs.failed;
                    ++counts.gfaZones.failed;
                }
            }
        });

    HotlinkedUnitSet placedUnits;
    const bool usingHotlinks = PlaceUnitModules(building, preparation, spaces, placedUnits);
    if (hotlinkedUnits != nullptr)
        placedUnits.EnumerateKeys(
            [hotlinkedUnits](const GS::UniString& id) { hotlinkedUnits->Add(id, true); });

    // Walls: collected and de-duplicated outside the undo step, created, merged and trimmed in it.
    GS::Array<WallSegment> segments;
    CollectStoryWallSegments(building, preparation, segments);
    Logger::Debug(kTag, GS::UniString::Printf("Collected %d story wall segments",
                                              static_cast<int>(segments.GetSize())));
    const bool skipPlacedUnits = usingHotlinks && !placedUnits.IsEmpty();
    CollectUnitWallSegments(building, preparation.storyHeights, preparation.storyFloors, segments,
                            skipPlacedUnits ? &placedUnits : nullptr);
    Logger::Debug(kTag, GS::UniString::Printf("Total wall segments after unit collection: %d",
                                              static_cast<int>(segments.GetSize())));
    CollectFacadeWallSegments(building, preparation, segments);
    Logger::Debug(kTag, GS::UniString::Printf("Total wall segments after facade collection: %d",
                                              static_cast<int>(segments.GetSize())));
    Int32 invalidSegments = 0;
    const GS::Array<WallSegment> unique =
        DeduplicateWallSegments(segments, kWallDedupTolerance, invalidSegments);
    counts.walls.failed += invalidSegments;
    const int duplicates =
        static_cast<int>(segments.GetSize()) - static_cast<int>(unique.GetSize()) - invalidSegments;
    Logger::Info(kTag, GS::UniString::Printf("Unique wall segments after dedup: %d (removed %d duplicates)",
                                             static_cast<int>(unique.GetSize()), duplicates));
    GS::Array<API_Guid> createdWalls;
    RunPhase(
        "Import Tavro Walls", "Wall undo group failed: %d",
        [&] {
            GS::Array<WallSlabPair> facadePairs;
            CreateWallsFromSegments(unique, createdWalls, facadePairs, counts.walls);
            MergeCreatedWalls(createdWalls);
            if (!facadePairs.IsEmpty()) {
                Logger::Info(kTag, GS::UniString::Printf("Applying SEO trimming to %d facade walls...",
                                                         static_cast<int>(facadePairs.GetSize())));
                ApplySEOTrimming(facadePairs, slabByFloor);
            }
            return NoError;
        },
        [&] { counts.walls.failed += static_cast<Int32>(unique.GetSize()); });

    const auto countPlannedDoorsAndFurniture = [&] {
        for (const Transition& transition : building.transitions)
            if (transition.type == "door")
                ++counts.doors.failed;
        if (building.furnitureTemplates.IsEmpty())
            return; // furniture without templates is never attempted
        for (const FurnitureObject& object : building.furnitureObjects)
            if (object.unitId.IsEmpty() || !placedUnits.ContainsKey(object.unitId))
                ++counts.furniture.failed;
    };
    if (counts.slabs.succeeded == 0 && counts.walls.succeeded == 0) {
        // No door stands without a wall, and floor areas, modules or furniture alone are no
        // building: the import answers an error, so what it made goes again and nothing more is made.
        Logger::Warning(kTag, "No slab or wall could be created: the floor-area zones and unit modules are "
                              "removed and no door or furniture is placed");
        countPlannedDoorsAndFurniture();
        // The module preparation starts from a reset: the nodes and files tracked are this import's.
        const bool modulesPrepared = HotlinkModuleManager::HasPlanTemplates(building);
        const bool nodesMade = modulesPrepared && HotlinkModuleManager::HasTrackedNodes();
        if (!gfaZones.IsEmpty() || nodesMade)
            RunPhase(
                "Remove Unbuilt Tavro Building", "Removing the unbuilt building failed: %d",
                [&] {
                    const GSErrCode err = gfaZones.IsEmpty() ? NoError : ACAPI_Element_Delete(gfaZones);
                    if (err != NoError)
                        return err;
                    counts.gfaZones.failed += counts.gfaZones.succeeded;
                    counts.gfaZones.succeeded = 0;
                    if (nodesMade)
                        HotlinkModuleManager::DeleteImportNodes();
                    return NoError;
                },
                [] {});
        if (modulesPrepared)
            HotlinkModuleManager::Cleanup(); // the files of the deleted nodes, and nodes still left
    } else {
        RunPhase(
            "Import Tavro Doors & Furniture", "Door/furniture undo group failed: %d",
            [&] {
                WallsByFloor wallsByFloor;
                DoorWallGrid grid;
                GroupWallsByFloor(createdWalls, wallsByFloor, grid);
                CreateBuildingDoors(building, preparation.storyFloors, wallsByFloor, createdWalls, grid,
                                    placedUnits, counts.doors);
                CreateBuildingFurniture(building, preparation, preparation.floorOffset, placedUnits,
                                        counts.furniture);
                return NoError;
            },
            countPlannedDoorsAndFurniture);
    }

    message = BuildImportSummary(building, preparation, sortedElevations, counts);
    Logger::Info(kTag, message);

    if (counts.slabs.succeeded == 0 && counts.walls.succeeded == 0 && counts.doors.succeeded == 0) {
        Logger::Error(kTag,
                      GS::UniString::Printf("Building import produced no elements. Slabs: %d succeeded/%d "
                                            "failed, Walls: %d succeeded/%d failed, Doors: %d "
                                            "succeeded/%d failed",
                                            0, static_cast<int>(counts.slabs.failed), 0,
                                            static_cast<int>(counts.walls.failed), 0,
                                            static_cast<int>(counts.doors.failed)));
        return APIERR_BADPARS;
    }
    return NoError;
}

GS::UniString BuildingOrchestrator::BuildImportSummary(const TavroBuildingData& building,
                                                       const StoryPreparationResult& preparation,
                                                       const GS::Array<double>& sortedElevations,
                                                       const ImportCounts& counts) {
    GS::UniString floorLines;
    for (UIndex i = 0; i < sortedElevations.GetSize() && i < kListedFloors; ++i)
        floorLines += GS::UniString::Printf("  - Floor %d: elevation %.2f m\n",
                                            static_cast<int>(StoryMappingUtils::GetFloorIndexForElevation(
                                                sortedElevations[i], preparation.elevationToFloor)),
                                            sortedElevations[i] / 1000.0);
    if (sortedElevations.GetSize() > kListedFloors)
        floorLines += GS::UniString::Printf("  - ... (%d more floors)\n",
                                            static_cast<int>(sortedElevations.GetSize() - kListedFloors));

    GS::UniString furnitureText;
    if (counts.furniture.succeeded > 0 || counts.furniture.failed > 0) {
        furnitureText =
            GS::UniString::Printf("  - Furniture: %d\n", static_cast<int>(counts.furniture.succeeded));
        if (counts.furniture.failed > 0)
            furnitureText +=
                GS::UniString::Printf("  (Failed: %d)\n", static_cast<int>(counts.furniture.failed));
    }

    GS::UniString storyNote = StoryPlacementNote(preparation);
    if (!storyNote.IsEmpty())
        storyNote = "\n\n" + storyNote;
    return GS::UniString::Printf(
        "Building Import Complete\n\nBuildings: %d\nTotal Stories Imported: %d\nUnique Elevations (Archicad "
        "Floors): %d (%d new floors created)\n\nFloor Elevation Mapping:\n%T\nUnits: %d\nTransitions: "
        "%d\n\nCreated:\n  - Slabs: %d\n  - GFA Zones: %d\n  - Walls: %d\n  - Doors: %d\n%T\nFailed:\n  - "
        "Slabs: %d\n  - GFA Zones: %d\n  - Walls: %d\n  - Doors: %d%T",
        static_cast<int>(CountBuildingIds(building)), static_cast<int>(building.stories.GetSize()),
        static_cast<int>(preparation.elevationToFloor.GetSize()),
        static_cast<int>(preparation.storiesCreated), floorLines.ToPrintf(),
        static_cast<int>(building.units.GetSize()), static_cast<int>(building.transitions.GetSize()),
        static_cast<int>(counts.slabs.succeeded), static_cast<int>(counts.gfaZones.succeeded),
        static_cast<int>(counts.walls.succeeded), static_cast<int>(counts.doors.succeeded),
        furnitureText.ToPrintf(), static_cast<int>(counts.slabs.failed),
        static_cast<int>(counts.gfaZones.failed), static_cast<int>(counts.walls.failed),
        static_cast<int>(counts.doors.failed), storyNote.ToPrintf());
}

GS::UniString BuildingOrchestrator::StoryPlacementNote(const StoryPreparationResult& preparation) {
    if (preparation.storyMovesFailed <= 0)
        return {};
    return GS::UniString::Printf("Stories not placed at their elevations: %d",
                                 static_cast<int>(preparation.storyMovesFailed));
}

} // namespace Tavro::Builders
