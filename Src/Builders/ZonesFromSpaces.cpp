#include "Builders/BuildingOrchestrator.hpp"

#include "Builders/ZoneBuilder.hpp"
#include "Core/ErrorAggregation.hpp"
#include "Core/HostRecords.hpp"
#include "Core/LoggableText.hpp"
#include "Core/Logger.hpp"

#include <cmath>
#include <limits>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("BuildingOrchestrator");
const GS::UniString kUnitPrefix("UNIT:");

// The zone of one space: what it is called, where it goes, and whether it is a unit's.
struct SpaceZone {
    GS::UniString name;
    GS::UniString categoryName;
    short floor = 0;
    bool isUnit = false;
};

// "UNIT:" + unit id + ":" + story id, split at the last ':' so that a unit id may hold one.
void SplitUnitSpaceId(const GS::UniString& spaceTypeId, GS::UniString& name, GS::UniString& storyId) {
    // "UNIT:A:1:S2" leaves "A:1:S2" here, which splits into the name "A:1" and the story "S2".
    // With no further colon, as in "UNIT:A", the whole rest is the name and UnitFloor falls back
    // to the story level.
    const GS::UniString rest = spaceTypeId.GetSubstring(kUnitPrefix.GetLength(), MaxUSize);
    const UIndex colon = rest.FindLast(':');
    if (colon == MaxUIndex) {
        name = rest;
        storyId.Clear();
        return;
    }
    name = rest.GetPrefix(colon);
    storyId = rest.GetSubstring(colon + 1, MaxUSize);
}

short UnitFloor(const TavroSpace& space, const GS::UniString& storyId,
                const GS::HashTable<GS::UniString, double>* storyElevations,
                const ElevationToFloorMap& storyMap, double baseElevation) {
    if (storyElevations != nullptr && !storyId.IsEmpty()) {
        if (const double* elevation = storyElevations->GetPtr(storyId))
            return StoryMappingUtils::GetFloorIndexForElevation(*elevation - baseElevation, storyMap);
        Logger::Warning(kTag,
                        GS::UniString::Printf(
                            "Unit zone: Story '%T' not found in building data, using storyLevel fallback",
                            LoggableText(storyId).ToPrintf()));
    }
    const short floor = static_cast<short>(space.storyLevel);
    Logger::Debug(kTag, GS::UniString::Printf("Unit zone: No building data, using storyLevel=%d -> floor %d",
                                              static_cast<int>(space.storyLevel), static_cast<int>(floor)));
    return floor;
}

// A prepared building's floors by elevation above its lowest one, as the project's stories stand
// when every story was placed.
ElevationToFloorMap RelativeFloors(const ElevationToFloorMap& buildingFloors) {
    double base = std::numeric_limits<double>::infinity();
    buildingFloors.EnumerateKeys([&base](double key) { base = std::fmin(base, key); });
    ElevationToFloorMap relative;
    for (const auto& entry : buildingFloors)
        relative.Put(entry.key - base, entry.value);
    return relative;
}

GS::UniString ZoneSummary(Int32 created, Int32 skipped, Int32 failed, Int32 total) {
    // Failures take precedence, and their text shows the skipped count even when it is 0. Without
    // failures or skips every space became a zone, so the total need not be named.
    if (failed > 0)
        return GS::UniString::Printf("Created: %d zones | Skipped: %d | Failed: %d (Total: %d spaces)",
                                     static_cast<int>(created), static_cast<int>(skipped),
                                     static_cast<int>(failed), static_cast<int>(total));
    if (skipped > 0)
        return GS::UniString::Printf("Created: %d zones | Skipped: %d (Total: %d spaces)",
                                     static_cast<int>(created), static_cast<int>(skipped),
                                     static_cast<int>(total));
    return GS::UniString::Printf("Successfully created all %d zones", static_cast<int>(created));
}

} // namespace

GSErrCode BuildingOrchestrator::CreateZonesFromSpaceData(const TavroSpaceData& spaceData,
                                                         GS::UniString& message,
                                                         const TavroBuildingData* building,
                                                         const HotlinkedUnitSet* hotlinkedUnits,
                                                         const ElevationToFloorMap* buildingFloors) {
    Logger::Info(kTag, "Starting zone import from space data");
    const USize total = spaceData.spaces.GetSize();
    ErrorAggregation::AggregationScope scope("Zone Import", static_cast<UInt32>(total));

    GS::HashTable<GS::UniString, const SpaceType*> spaceTypes;
    for (const SpaceType& type : spaceData.spaceTypes)
        spaceTypes.Add(type.id, &type);
    Logger::Debug(kTag, GS::UniString::Printf("Loaded %u space types for lookup",
                                              static_cast<unsigned>(spaceData.spaceTypes.GetSize())));

    // One set of label defaults for every ordinary zone.
    auto labelDefaults = ClearedRecord<API_Element>();
    labelDefaults.header.type = API_ElemType{API_LabelID, 0};
    ElementMemoGuard labelMemo;
    if (const GSErrCode err = ACAPI_Element_GetDefaults(&labelDefaults, &labelMemo.memo); err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Failed to get label defaults (code: %d)", err));
        return err;
    }
    Logger::Info(kTag, "Pre-loaded label defaults (performance optimization - saves 500 API calls)");

    ElevationToFloorMap storyMap;
    short floorOffset = 0;
    if (buildingFloors != nullptr && !buildingFloors->IsEmpty()) {
        storyMap = RelativeFloors(*buildingFloors);
    } else if (const GSErrCode err = StoryMappingUtils::BuildElevationToFloorMap(storyMap, floorOffset);
               err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Failed to query story mapping (code: %d)", err));
        return err;
    }
    double baseElevation = 0.0;
    if (const GSErrCode err = ComputeBaseElevation(spaceData, building, baseElevation); err != NoError)
        return err;

    // The building's story elevations by id; the first story of an id wins.
    GS::HashTable<GS::UniString, double> storyElevations;
    if (building != nullptr)
        for (const TavroStory& story : building->stories)
            storyElevations.Add(story.id, story.heightOffset);

    Int32 created = 0;
    Int32 skipped = 0;
    Int32 failed = 0;
    for (UIndex i = 0; i < total; ++i) {
        const TavroSpace& space = spaceData.spaces[i];
        auto skip = [&] {
            ++skipped;
            scope.RecordSkipped();
        };
        if (hotlinkedUnits != nullptr && !space.unitId.IsEmpty() &&
            hotlinkedUnits->ContainsKey(space.unitId)) {
            skip();
            Logger::Debug(kTag, GS::UniString::Printf("Skipping zone for hotlinked unit '%T'",
                                                      LoggableText(space.unitId).ToPrintf()));
            continue;
        }
        SpaceZone zone;
        if (space.spaceTypeId.BeginsWith(kUnitPrefix)) {
            GS::UniString storyId;
            SplitUnitSpaceId(space.spaceTypeId, zone.name, storyId);
            zone.isUnit = true;
            Logger::Debug(kTag, GS::UniString::Printf("Processing unit zone: '%T' (storyId='%T')",
                                                      LoggableText(zone.name).ToPrintf(),
                                                      LoggableText(storyId).ToPrintf()));
            zone.floor = UnitFloor(space, storyId, building != nullptr ? &storyElevations : nullptr, storyMap,
                                   baseElevation);
        } else if (space.spaceTypeId.IsEmpty()) {
            Logger::Debug(kTag, "Skipping space - no spaceTypeId");
            skip();
            continue;
        } else if (const SpaceType* const* type = spaceTypes.GetPtr(space.spaceTypeId); type == nullptr) {
            Logger::Warning(kTag, GS::UniString("Space has unknown spaceTypeId: ") +
                                      LoggableText(space.spaceTypeId));
            skip();
            continue;
        } else {
            zone.name = (*type)->displayName;
            zone.categoryName = (*type)->className;
            zone.floor =
                StoryMappingUtils::GetFloorIndexForElevation(space.labelPosition.z - baseElevation, storyMap);
        }

        API_Guid zoneGuid = APINULLGuid;
        const GSErrCode err = ZoneBuilder::CreateZoneFromPolygon(
            space.polygon, space.labelPosition, zone.name, zone.categoryName, zone.floor, zoneGuid,
            zone.isUnit ? nullptr : &labelDefaults, nullptr);
        if (err == NoError) {
            ++created;
            scope.RecordSuccess();
            Logger::Debug(kTag, GS::UniString::Printf("Created zone '%T' on floor %d%s",
                                                      LoggableText(zone.name).ToPrintf(),
                                                      static_cast<int>(zone.floor),
                                                      zone.isUnit ? " (unit zone, no label)" : ""));
        } else {
            ++failed;
            scope.RecordFailure();
            Logger::ErrorWithContext(kTag,
                                     GS::UniString::Printf("Failed to create zone '%T': error %d",
                                                           LoggableText(zone.name).ToPrintf(), err),
                                     GS::UniString::Printf("space index %u", static_cast<unsigned>(i)));
        }
    }

    message = ZoneSummary(created, skipped, failed, static_cast<Int32>(total));
    Logger::Info(kTag, message);
    return NoError;
}

GSErrCode BuildingOrchestrator::ComputeBaseElevation(const TavroSpaceData& spaceData,
                                                     const TavroBuildingData* building,
                                                     double& baseElevation) {
    baseElevation = 0.0;
    if (building != nullptr && !building->stories.IsEmpty()) {
        bool found = false;
        for (const TavroStory& story : building->stories)
            if (std::isfinite(story.heightOffset) && (!found || story.heightOffset < baseElevation)) {
                baseElevation = story.heightOffset;
                found = true;
            }
        if (found) {
            Logger::Info(kTag, GS::UniString::Printf("Using base elevation %.0f mm from building data",
                                                     baseElevation));
            return NoError;
        }
        baseElevation = 0.0;
        Logger::Warning(kTag,
                        "Building data provided but no valid elevations found, falling back to spaces.json");
    }
    if (spaceData.spaces.IsEmpty())
        return NoError;
    bool found = false;
    for (const TavroSpace& space : spaceData.spaces)
        if (std::isfinite(space.labelPosition.z) && (!found || space.labelPosition.z < baseElevation)) {
            baseElevation = space.labelPosition.z;
            found = true;
        }
    if (!found) {
        baseElevation = 0.0;
        Logger::Error(kTag, "No valid elevations found in spaces.json - all z-values are NaN or infinite");
        return APIERR_BADPARS;
    }
    Logger::Info(kTag,
                 GS::UniString::Printf("Calculated base elevation %.0f mm from spaces.json", baseElevation));
    return NoError;
}

} // namespace Tavro::Builders
