#pragma once

#include "Builders/StoryMappingUtils.hpp"
#include "Data/BuildingRecords.hpp"
#include "Data/PlanRecords.hpp"
#include "Data/SpaceRecords.hpp"

#include "ACAPinc.h"
#include "HashTable.hpp"

namespace Tavro::Builders {

class DoorWallGrid;
class StoryFloorIndex;

// Identifiers of the units placed as hotlinked module instances (the value is always true).
using HotlinkedUnitSet = GS::HashTable<GS::UniString, bool>;

// Turns the page's plans and buildings into host elements: a unit plan into a clicked room, a
// whole building (stories, slabs, walls, doors, furniture) and the zones of its spaces.
class BuildingOrchestrator {
public:
    // What one kind of element came to.
    struct ElementCounts {
        Int32 succeeded = 0;
        Int32 failed = 0;
    };

    struct ImportCounts {
        ElementCounts slabs;
        ElementCounts gfaZones;
        ElementCounts walls;
        ElementCounts doors;
        ElementCounts furniture;
    };

    // The stories prepared for a building and how its stories map onto them.
    struct StoryPreparationResult {
        ElevationToFloorMap elevationToFloor;              // required elevation (mm) to story index
        GS::HashTable<GS::UniString, double> storyHeights; // story id to height (mm); first wins
        GS::HashTable<GS::UniString, short> storyFloors;   // story id to story index; first wins
        short floorOffset = 0; // 1 when the null floor is skipped: only names inserted stories
        Int32 storiesCreated = 0;
        Int32 storyMovesFailed = 0; // stories left at a wrong elevation
    };

    // One wall to create, in mm, its ends in canonical order (smaller x, then y, then z first).
    struct WallSegment {
        TavroPoint3D start;
        TavroPoint3D end;
        double thickness = 0.0;
        double height = 0.0;
        short floor = 0;
        double baseOffset = 0.0;
        bool isFacade = false;
        Int32 kind = 0; // 1 story wall, 2 unit wall, 3 facade wall
    };

    // The cells (truncated toward zero) of a segment's ends on its floor.
    struct WallSegmentKey {
        Int32 sx = 0;
        Int32 sy = 0;
        Int32 ex = 0;
        Int32 ey = 0;
        short floor = 0;

        bool operator==(const WallSegmentKey& other) const {
            return sx == other.sx && sy == other.sy && ex == other.ex && ey == other.ey &&
                   floor == other.floor;
        }
    };
    struct WallSegmentKeyHash {
        std::size_t operator()(const WallSegmentKey& key) const;
    };

    // A created facade wall and the floor whose slab trims it (its own floor plus one).
    struct WallSlabPair {
        API_Guid wall = APINULLGuid;
        short slabFloor = 0;
    };

    using WallsByFloor = GS::HashTable<short, GS::Array<API_Guid>>;

    // A unit plan in the clicked room, inside the caller's undoable command: the plan's walls
    // (merged), its zones, the unit zone, doors and furniture, on the zone's floor (the active
    // story with the null zone). 0 when anything was created, else APIERR_BADPARS; the
    // summary goes to message either way.
    static GSErrCode CreatePlanElements(const PlanTemplate& plan, const GS::Array<API_Guid>& boundaryWalls,
                                        const API_Guid& zoneGuid, GS::UniString& message);

    // A building in its undoable phases (slabs, modules, walls, doors and furniture); call it
    // outside any undoable command. Without prepared stories they are prepared here. 0 when a
    // slab, wall or door was created, APIERR_BADPARS when none was (its floor-area zones and unit
    // modules are then removed again; stories stay), else the preparation's code.
    static GSErrCode CreateBuildingFromVariantData(const TavroBuildingData& building, GS::UniString& message,
                                                   const StoryPreparationResult* prepared,
                                                   const TavroSpaceData* spaces,
                                                   HotlinkedUnitSet* hotlinkedUnits);
    // The line a reply adds when stories could not be placed at their elevations; empty when
    // every story was placed.
    static GS::UniString StoryPlacementNote(const StoryPreparationResult& preparation);
    static GS::UniString BuildImportSummary(const TavroBuildingData& building,
                                            const StoryPreparationResult& preparation,
                                            const GS::Array<double>& sortedElevations,
                                            const ImportCounts& counts);

    // Stories, outside any undoable command: one story per distinct elevation of the building.
    static GSErrCode PrepareBuildingStories(const TavroBuildingData& building,
                                            StoryPreparationResult& result);
    static GSErrCode CreateRequiredStories(const TavroBuildingData& building, Int32& storiesCreated,
                                           short floorOffset, ElevationToFloorMap& elevationToFloor,
                                           Int32& movesFailed);
    // Distinct elevations of the stories (within 1 mm is one) to their rank.
    static ElevationToFloorMap BuildElevationToFloorMap(const TavroBuildingData& building);
    static GS::Array<double> GetSortedElevations(const ElevationToFloorMap& map);
    // Moves the stories from first to last to their relative elevations (mm); returns the number
    // of stories that could not be moved.
    static Int32 AdjustStoryElevations(const GS::HashTable<short, double>& floorToElevation, short first,
                                       short last, const GS::UniString& label);
    static GSErrCode SetStoryElevation(short storyIndex, double elevationM);
    static GSErrCode GetStoryElevation(short storyIndex, double& elevationM);

    // Walls of a building.
    static void CollectStoryWallSegments(const TavroBuildingData& building,
                                         const StoryPreparationResult& preparation,
                                         GS::Array<WallSegment>& segments);
    // Units in skipUnits (when given) are passed over.
    static void CollectUnitWallSegments(const TavroBuildingData& building,
                                        const GS::HashTable<GS::UniString, double>& storyHeights,
                                        const GS::HashTable<GS::UniString, short>& storyFloors,
                                        GS::Array<WallSegment>& segments,
                                        const HotlinkedUnitSet* skipUnits = nullptr);
    static void CollectFacadeWallSegments(const TavroBuildingData& building,
                                          const StoryPreparationResult& preparation,
                                          GS::Array<WallSegment>& segments);
    // The segments without duplicates, in the order first met. Segments that cannot be keyed
    // (not finite, or beyond the cell range) are left out and counted in invalid.
    static GS::Array<WallSegment> DeduplicateWallSegments(const GS::Array<WallSegment>& segments,
                                                          double tolerance, Int32& invalid);
    static GSErrCode CreateWallsFromSegments(const GS::Array<WallSegment>& segments,
                                             GS::Array<API_Guid>& createdWalls,
                                             GS::Array<WallSlabPair>& facadePairs, ElementCounts& walls);
    static void MergeCreatedWalls(const GS::Array<API_Guid>& createdWalls);
    static GSErrCode ApplySEOTrimming(const GS::Array<WallSlabPair>& facadePairs,
                                      const GS::HashTable<short, API_Guid>& slabByFloor);

    // Doors and furniture of a building, inside "Import Tavro Doors & Furniture". The readable
    // walls also go on the grid from which each door is offered the walls near it.
    static void GroupWallsByFloor(const GS::Array<API_Guid>& createdWalls, WallsByFloor& wallsByFloor,
                                  DoorWallGrid& grid);
    static GSErrCode CreateBuildingDoors(const TavroBuildingData& building,
                                         const GS::HashTable<GS::UniString, short>& storyFloors,
                                         const WallsByFloor& wallsByFloor,
                                         const GS::Array<API_Guid>& createdWalls, const DoorWallGrid& grid,
                                         const HotlinkedUnitSet& hotlinkedUnits, ElementCounts& doors);
    static GSErrCode CreateBuildingFurniture(const TavroBuildingData& building,
                                             const StoryPreparationResult& preparation, short floorOffset,
                                             const HotlinkedUnitSet& hotlinkedUnits,
                                             ElementCounts& furniture);
    // The floor of a piece of furniture: its story's, else the nearest story elevation within
    // 5 m of its z, else the first story's (floor 0 without stories).
    static short ResolveFurnitureFloor(const FurnitureObject& object, const StoryFloorIndex& stories);

    // Zones of the zone files, inside "Import Tavro Zones"; the zones of hotlinked units are
    // skipped. 0 once the spaces were processed, else the code of a failed preparation step.
    // With buildingFloors (a prepared building's elevation-to-floor map) the zones go to the
    // building's floors, else to the project's stories by their levels.
    static GSErrCode CreateZonesFromSpaceData(const TavroSpaceData& spaceData, GS::UniString& message,
                                              const TavroBuildingData* building,
                                              const HotlinkedUnitSet* hotlinkedUnits,
                                              const ElevationToFloorMap* buildingFloors = nullptr);
    static GSErrCode ComputeBaseElevation(const TavroSpaceData& spaceData, const TavroBuildingData* building,
                                          double& baseElevation);
};

} // namespace Tavro::Builders
