#include "Builders/BuildingOrchestrator.hpp"

#include "Builders/DoorBuilder.hpp"
#include "Builders/FurnitureBuilder.hpp"
#include "Builders/MappedAttributes.hpp"
#include "Builders/StorySettings.hpp"
#include "Builders/WallBuilder.hpp"
#include "Builders/ZoneBuilder.hpp"
#include "Core/ErrorAggregation.hpp"
#include "Core/HostRecords.hpp"
#include "Core/LoggableText.hpp"
#include "Core/Logger.hpp"

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("BuildingOrchestrator");

// The floor of the clicked room: its zone's, or the active story's when there is no zone.
short PlanFloor(const API_Guid& zoneGuid) {
    if (zoneGuid == APINULLGuid) {
        StorySettings stories;
        stories.Read(); // floor 0 when the stories cannot be read
        const short floor = stories.Active();
        Logger::Debug(kTag, GS::UniString::Printf("No zone provided, using active story: %d", floor));
        return floor;
    }
    auto zone = ClearedRecord<API_Element>();
    zone.header.type.typeID = API_ZoneID;
    zone.header.guid = zoneGuid;
    const GSErrCode err = ACAPI_Element_Get(&zone);
    if (err != NoError) {
        Logger::Warning(kTag, GS::UniString::Printf(
                                  "Failed to get zone floor index (error %d), using ground floor", err));
        return 0;
    }
    Logger::Debug(kTag, GS::UniString::Printf("Using zone's floor index: %d", zone.header.floorInd));
    return zone.header.floorInd;
}

// The walls doors may go into: the created ones first, then each boundary wall not yet listed.
GS::Array<API_Guid> DoorWalls(const GS::Array<API_Guid>& createdWalls,
                              const GS::Array<API_Guid>& boundaryWalls) {
    // Created walls stay at the front of the list, and a boundary wall that is already in it is
    // skipped, so a wall is not offered twice as a host. With created walls A, B and boundary
    // walls B, C the result is A, B, C.
    GS::Array<API_Guid> walls = createdWalls;
    for (const API_Guid& wall : boundaryWalls) {
        if (!walls.Contains(wall))
            walls.Push(wall);
    }
    return walls;
}

// The first match wins. The result points into the given array, so it is valid only while that
// array lives and is not changed; null means no space type has the id.
const SpaceType* FindSpaceType(const GS::Array<SpaceType>& spaceTypes, const GS::UniString& id) {
    for (const SpaceType& spaceType : spaceTypes) {
        if (spaceType.id == id)
            return &spaceType;
    }
    return nullptr;
}

void CreateContainerZones(const PlanTemplate& plan, short floor, BuildingOrchestrator::ElementCounts& zones) {
    for (const PlanContainer& container : plan.subContainers) {
        const SpaceType* spaceType = FindSpaceType(plan.spaceTypes, container.spaceTypeId);
        if (spaceType == nullptr) {
            Logger::Warning(kTag,
                            GS::UniString::Printf("SpaceType not found for container %T (spaceTypeId: %T)",
                                                  LoggableText(container.id).ToPrintf(),
                                                  LoggableText(container.spaceTypeId).ToPrintf()));
            ++zones.failed;
            continue;
        }
        API_Guid zoneGuid = APINULLGuid;
        if (ZoneBuilder::CreateZoneFromContainer(container, spaceType, floor, container.transform,
                                                 zoneGuid) == NoError) {
            ++zones.succeeded;
        } else {
            ++zones.failed;
            Logger::Warning(kTag, GS::UniString::Printf("Failed to create zone for container %T",
                                                        LoggableText(container.id).ToPrintf()));
        }
    }
}

void CreateUnitZone(const PlanTemplate& plan, short floor, BuildingOrchestrator::ElementCounts& zones) {
    if (plan.planType != "unit" || plan.bounds.polylines.IsEmpty())
        return;
    const GS::UniString name = plan.unitZoneName.IsEmpty() ? GS::UniString("Unit") : plan.unitZoneName;
    API_Guid zoneGuid = APINULLGuid;
    const GSErrCode err =
        ZoneBuilder::CreateGFAZone(plan.bounds, name, GS::UniString("Unit"), floor, zoneGuid);
    if (err == NoError) {
        ++zones.succeeded;
        Logger::Info(kTag, GS::UniString::Printf("Created unit zone '%T'", LoggableText(name).ToPrintf()));
    } else {
        ++zones.failed;
        Logger::Warning(kTag, GS::UniString::Printf("Failed to create unit zone: error %d", err));
    }
}

void CreateDoors(const PlanTemplate& plan, const GS::Array<API_Guid>& doorWalls,
                 BuildingOrchestrator::ElementCounts& doors) {
    for (const Transition& transition : plan.transitions) {
        // Transitions of other types are passed over and counted neither as made nor as failed.
        if (transition.type != "door")
            continue;
        API_Guid doorGuid = APINULLGuid;
        if (DoorBuilder::CreateDoor(transition, doorWalls, doorGuid, false) == NoError)
            ++doors.succeeded;
        else
            ++doors.failed;
    }
}

void CreateFurniture(const PlanTemplate& plan, short floor, BuildingOrchestrator::ElementCounts& furniture) {
    if (plan.planObjects.IsEmpty())
        return;
    const UInt32 total = plan.planObjects.GetSize();
    Logger::Info(kTag, GS::UniString::Printf("Creating %d furniture items...", static_cast<int>(total)));
    ErrorAggregation::AggregationScope scope(GS::UniString("Furniture Creation"), total);
    for (const FurnitureObject& object : plan.planObjects) {
        API_Guid objectGuid = APINULLGuid;
        const GSErrCode err =
            FurnitureBuilder::CreateFurniture(object, plan.planObjectTemplates, floor, objectGuid);
        if (err == NoError) {
            ++furniture.succeeded;
            scope.RecordSuccess();
        } else {
            ++furniture.failed;
            scope.RecordFailure();
            Logger::Debug(kTag,
                          GS::UniString::Printf("Failed to create furniture: id=%T, templateId=%T, error=%d",
                                                LoggableText(object.id).ToPrintf(),
                                                LoggableText(object.planObjectTemplateId).ToPrintf(), err));
        }
    }
}

} // namespace

GSErrCode BuildingOrchestrator::CreatePlanElements(const PlanTemplate& plan,
                                                   const GS::Array<API_Guid>& boundaryWalls,
                                                   const API_Guid& zoneGuid, GS::UniString& message) {
    MappedAttributes::BeginImport();
    const short floor = PlanFloor(zoneGuid);

    // Every plan wall that was not made counts, also beside walls that were.
    ElementCounts walls;
    GS::Array<API_Guid> createdWalls;
    WallBuilder::CreateWallsFromPlan(plan.wallGuides, floor, createdWalls, true, walls.failed);
    walls.succeeded = static_cast<Int32>(createdWalls.GetSize());
    if (walls.succeeded > 0) {
        if (const GSErrCode err = ACAPI_Element_Merge_Elements(createdWalls); err != NoError)
            Logger::Warning(kTag, GS::UniString::Printf("Wall merge failed: error %d", err));
    }
    const GS::Array<API_Guid> doorWalls = DoorWalls(createdWalls, boundaryWalls);

    ElementCounts zones;
    CreateContainerZones(plan, floor, zones);
    CreateUnitZone(plan, floor, zones);
    ElementCounts doors;
    CreateDoors(plan, doorWalls, doors);
    ElementCounts furniture;
    CreateFurniture(plan, floor, furniture);

    message =
        GS::UniString::Printf("Plan Import Complete\n\nCreated:\n  - Walls: %d\n  - Zones: %d\n  - Doors: "
                              "%d\n  - Furniture: %d\n\nFailed:\n  - Walls: %d\n  - Zones: %d\n  - Doors: "
                              "%d\n  - Furniture: %d",
                              walls.succeeded, zones.succeeded, doors.succeeded, furniture.succeeded,
                              walls.failed, zones.failed, doors.failed, furniture.failed);
    Logger::Info(kTag, message);
    const bool created =
        walls.succeeded > 0 || zones.succeeded > 0 || doors.succeeded > 0 || furniture.succeeded > 0;
    return created ? NoError : APIERR_BADPARS;
}

} // namespace Tavro::Builders
