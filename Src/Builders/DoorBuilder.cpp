#include "Builders/DoorBuilder.hpp"

#include "Builders/DoorLibraryManager.hpp"
#include "Builders/MappedAttributes.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"
#include "Data/BIMImportSettings.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("DoorBuilder");

constexpr double kMaxScale = 10.0;
constexpr double kFallbackHeight = 2.1; // metres

// -1 until resolved in this project, then the index found (0 for none).
Int32 doorLibraryIndex = -1;

// The nearest point of the candidate walls' lines.
struct NearestWall {
    // Stays false when no wall could be considered, which tells that case apart from a nearest
    // wall that is too far away.
    bool found = false;
    UIndex index = 0;
    double distance = 1e10;
    double offset = 0.0; // metres along the wall from its begin point
};

// Keeps the wall when its line is strictly nearer than the best so far, so a tie stays with the
// earlier wall. Walls shorter than 1 mm are never taken.
void ConsiderWall(NearestWall& best, UIndex index, const API_Coord& begin, const API_Coord& end,
                  const API_Coord& point) {
    const double dx = end.x - begin.x;
    const double dy = end.y - begin.y;
    const double length = std::hypot(dx, dy);
    // This also keeps the squared length below from being zero in the division.
    if (length < DoorBuilder::kMinWallLength)
        return;
    // The clamp holds the foot of the perpendicular between the wall's ends. For a wall from (0,0)
    // to (4,0) and a point at (1,0.3), t is 4/16 = 0.25, the distance 0.3 and the offset 1.0. A
    // point at (5,0) gives t = 1 after clamping, so its distance is 1.0, measured from the wall's
    // end.
    const double t =
        std::clamp(((point.x - begin.x) * dx + (point.y - begin.y) * dy) / (length * length), 0.0, 1.0);
    const double distance = std::hypot(point.x - (begin.x + t * dx), point.y - (begin.y + t * dy));
    if (distance < best.distance) {
        best.found = true;
        best.index = index;
        best.distance = distance;
        best.offset = t * length;
    }
}

// Both side flags are set when the wall's direction turns towards the door's by at most 0.
bool OpensToReferenceSide(const API_Coord& begin, const API_Coord& end, double dirX, double dirY) {
    // The raw difference of two angles can leave the range from -pi to pi, so it is wrapped back
    // before its sign is read. A wall at 170 degrees and a door at -170 give 340, which wraps to
    // -20 and yields true. A wall at 0 with a door at 90 gives -90, also true; a door at -90 gives
    // false.
    double difference = std::atan2(end.y - begin.y, end.x - begin.x) - std::atan2(dirY, dirX);
    if (difference > std::numbers::pi)
        difference -= 2.0 * std::numbers::pi;
    else if (difference < -std::numbers::pi)
        difference += 2.0 * std::numbers::pi;
    return difference <= 0.0;
}

// The two side flags move together, while the mirroring depends on the page's flip alone.
void SetSides(API_OpeningBaseType& opening, bool flipped, bool sides) {
    opening.reflected = flipped;
    opening.oSide = sides;
    opening.refSide = sides;
}

// The page's scale when it changes the width: finite and within (0, 10]; any other value is
// ignored with a warning.
bool ScaleApplies(double scale, const char* doorKind, const GS::UniString& name) {
    // A scale of exactly 1 changes nothing and is turned away without the warning.
    if (scale == 1.0)
        return false;
    if (std::isfinite(scale) && scale > 0.0 && scale <= kMaxScale)
        return true;
    Logger::Warning(kTag,
                    GS::UniString::Printf("%s '%s': Ignoring scale %g (must be finite and within (0, %.0f])",
                                          doorKind, name.ToCStr().Get(), scale, kMaxScale));
    return false;
}

// The table width (mm) of the type, scaled for scalable types.
double FallbackWidthMm(const GS::UniString& definitionId, bool scaled, double scale) {
    // With a scale of 1.2 a "closet" becomes 700 * 1.2 = 840 mm, while "door800" stays at 800.
    const double width = DoorBuilder::GetDoorWidthForType(definitionId);
    return scaled && DoorBuilder::IsScalableDoorType(definitionId) ? width * scale : width;
}

// A cleared door record.
void ClearDoorRecord(API_Element& element, ElementMemoGuard& memo) {
    ACAPI_DisposeElemMemoHdls(&memo.memo);
    memo.memo = ClearedRecord<API_ElementMemo>();
    element = ClearedRecord<API_Element>();
    element.header.type.typeID = API_DoorID;
}

// The mapping's library part for the type, else the resolved one.
Int32 DoorLibraryIndexFor(const GS::UniString& definitionId) {
    UInt32 mapped = 0;
    if (JSCommands::BIMImportSettings::GetDoorMapping(definitionId, mapped) && mapped != 0 &&
        MappedAttributes::IsUsableDoorPart("door:" + definitionId, mapped))
        return static_cast<Int32>(mapped);
    return DoorBuilder::ResolveDoorLibraryIndex();
}

} // namespace

API_Coord DoorBuilder::DoorPoint(const Transition& door) {
    // Entries 3 and 7 are where a row-major 4x4 matrix keeps its x and y translation. An m[3] of
    // 2500 mm becomes 2.5 m.
    if (door.hasCenter)
        return API_Coord{door.center.m[3] / 1000.0, door.center.m[7] / 1000.0};
    return API_Coord{door.location.x / 1000.0, door.location.y / 1000.0};
}

GSErrCode DoorBuilder::CreateDoor(const Transition& door, const GS::Array<API_Guid>& walls,
                                  API_Guid& doorGuid, bool silent) {
    const GS::UniString::CStr idText = door.id.ToCStr();
    const char* id = idText.Get();
    if (walls.IsEmpty()) {
        if (!silent)
            Logger::Error(kTag, GS::UniString::Printf("Door '%s' FAILED: No walls available", id));
        return APIERR_BADPARS;
    }

    const API_Coord point = DoorPoint(door);
    NearestWall nearest;
    for (UIndex i = 0; i < walls.GetSize(); ++i) {
        auto wall = ClearedRecord<API_Element>();
        wall.header.guid = walls[i];
        if (ACAPI_Element_Get(&wall) != NoError)
            continue;
        ConsiderWall(nearest, i, wall.wall.begC, wall.wall.endC, point);
    }
    if (!nearest.found) {
        if (!silent)
            Logger::Error(kTag, GS::UniString::Printf(
                                    "Door '%s' FAILED: Could not find suitable wall for placement", id));
        return APIERR_BADPARS;
    }
    if (nearest.distance > kMaxWallDistance) {
        if (!silent)
            Logger::Warning(kTag,
                            GS::UniString::Printf(
                                "Door '%s' SKIPPED: Distance to nearest wall is %.3fm (max allowed: %.1fm) "
                                "[Story: %s, Unit: %s]",
                                id, nearest.distance, kMaxWallDistance, door.storyId.ToCStr().Get(),
                                door.unitId.ToCStr().Get()));
        return APIERR_BADPARS;
    }

    auto owner = ClearedRecord<API_Element>();
    owner.header.guid = walls[nearest.index];
    GSErrCode err = ACAPI_Element_Get(&owner);
    if (err != NoError) {
        Logger::Error(
            kTag, GS::UniString::Printf("Door '%s' FAILED: Cannot access owner wall (error %d)", id, err));
        return err;
    }

    const bool scaled = ScaleApplies(door.scale, "Door", door.id);
    auto element = ClearedRecord<API_Element>();
    ElementMemoGuard memo;
    element.header.type.typeID = API_DoorID;
    err = ACAPI_Element_GetDefaults(&element, &memo.memo);
    const bool hasDefaults = err == NoError;
    API_OpeningBaseType& opening = element.door.openingBase;
    if (!hasDefaults) {
        Logger::Warning(
            kTag, GS::UniString::Printf("Door '%s': GetDefaults failed (error %d), using hardcoded fallback",
                                        id, err));
        ClearDoorRecord(element, memo);
        const double width = GetDoorWidthForType(door.definitionId);
        const double widthMm = FallbackWidthMm(door.definitionId, scaled, door.scale);
        if (scaled && IsScalableDoorType(door.definitionId))
            Logger::Debug(kTag,
                          GS::UniString::Printf("Door '%s': Applying scale %.2f to width %.0fmm = %.0fmm", id,
                                                door.scale, width, widthMm));
        opening.width = widthMm / 1000.0;
        opening.height = kFallbackHeight;
    }

    opening.libInd = DoorLibraryIndexFor(door.definitionId);
    if (opening.libInd != 0)
        Logger::Debug(
            kTag, GS::UniString::Printf("Door '%s': Using library part (libInd=%d) for definitionId '%s'", id,
                                        static_cast<int>(opening.libInd), door.definitionId.ToCStr().Get()));

    element.door.owner = owner.header.guid;
    element.header.floorInd = owner.header.floorInd;
    element.door.objLoc = nearest.offset;

    const double dirLength = std::hypot(door.direction.x, door.direction.y);
    const bool hasDirection = (door.direction.x != 0.0 || door.direction.y != 0.0) && dirLength > 0.001;
    SetSides(opening, door.isFlipped,
             hasDirection &&
                 OpensToReferenceSide(owner.wall.begC, owner.wall.endC, door.direction.x / dirLength,
                                      door.direction.y / dirLength));

    if (hasDefaults && scaled)
        opening.width *= door.scale;

    err = ACAPI_Element_Create(&element, &memo.memo);
    if (err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Door '%s' FAILED: Creation error %d", id, err));
        return err;
    }
    doorGuid = element.header.guid;
    return NoError;
}

GSErrCode DoorBuilder::CreateDoorFromCache(const API_Coord& position, const API_Coord& direction,
                                           bool hasDirection, bool flipped, const GS::UniString& definitionId,
                                           double scale, const GS::UniString& doorName,
                                           const GS::Array<CacheWallInfo>& walls, API_Guid& doorGuid) {
    if (walls.IsEmpty())
        return APIERR_BADPARS;
    const GS::UniString::CStr nameText = doorName.ToCStr();
    const char* name = nameText.Get();

    NearestWall nearest;
    for (UIndex i = 0; i < walls.GetSize(); ++i)
        ConsiderWall(nearest, i, walls[i].begin, walls[i].end, position);
    if (!nearest.found)
        return APIERR_BADPARS;
    if (nearest.distance > kMaxWallDistance) {
        Logger::Debug(kTag, GS::UniString::Printf("Cache door '%s' skipped: distance %.3fm > max %.1fm", name,
                                                  nearest.distance, kMaxWallDistance));
        return APIERR_BADPARS;
    }
    const CacheWallInfo& owner = walls[nearest.index];

    const bool scaled = ScaleApplies(scale, "Cache door", doorName);
    auto element = ClearedRecord<API_Element>();
    ElementMemoGuard memo;
    element.header.type.typeID = API_DoorID;
    const bool hasDefaults = ACAPI_Element_GetDefaults(&element, &memo.memo) == NoError;
    API_OpeningBaseType& opening = element.door.openingBase;
    if (!hasDefaults) {
        ClearDoorRecord(element, memo);
        opening.width = FallbackWidthMm(definitionId, scaled, scale) / 1000.0;
        opening.height = kFallbackHeight;
    }

    const Int32 libInd = DoorLibraryIndexFor(definitionId);
    if (libInd != 0)
        opening.libInd = libInd;

    element.door.owner = owner.guid;
    element.header.floorInd = 0;
    element.door.objLoc = nearest.offset;
    SetSides(opening, flipped,
             hasDirection && OpensToReferenceSide(owner.begin, owner.end, direction.x, direction.y));

    if (hasDefaults && scaled)
        opening.width *= scale;

    const GSErrCode err = ACAPI_Element_Create(&element, &memo.memo);
    if (err != NoError) {
        Logger::Debug(kTag, GS::UniString::Printf("Cache door '%s' creation failed: error %d", name, err));
        return err;
    }
    doorGuid = element.header.guid;
    return NoError;
}

Int32 DoorBuilder::ResolveDoorLibraryIndex() {
    if (doorLibraryIndex >= 0)
        return doorLibraryIndex;

    const Int32 own = DoorLibraryManager::GetDoorLibraryIndex();
    if (own != 0) {
        Logger::Info(kTag, GS::UniString::Printf("Using Tavro Door.gsm library part: libInd=%d",
                                                 static_cast<int>(own)));
        return doorLibraryIndex = own;
    }

    auto defaults = ClearedRecord<API_Element>();
    defaults.header.type.typeID = API_DoorID;
    if (ACAPI_Element_GetDefaults(&defaults, nullptr) == NoError && defaults.door.openingBase.libInd != 0) {
        const Int32 index = defaults.door.openingBase.libInd;
        Logger::Info(kTag, GS::UniString::Printf("Using default door from GetDefaults: libInd=%d",
                                                 static_cast<int>(index)));
        return doorLibraryIndex = index;
    }

    auto part = ClearedRecord<API_LibPart>();
    part.typeID = APILib_DoorID;
    const GSErrCode err = ACAPI_LibraryPart_Search(&part, false, true);
    delete part.location; // a location the host fills is the caller's
    if (err == NoError && part.index != 0) {
        Logger::Info(kTag, GS::UniString::Printf("Using door from library search: libInd=%d",
                                                 static_cast<int>(part.index)));
        return doorLibraryIndex = part.index;
    }

    Logger::Warning(kTag, "No door library parts found in project - doors will be created as openings only");
    return doorLibraryIndex = 0;
}

// DoorLibraryManager keeps an answer of its own, which the next resolution asks first. After a
// project change that cache has to be reset as well, or its old index comes back.
void DoorBuilder::InvalidateCache() {
    doorLibraryIndex = -1;
}

double DoorBuilder::GetDoorWidthForType(const GS::UniString& definitionId) {
    struct Width {
        const char* type;
        double mm;
    };
    // The whole name has to match. A type that is not listed gets 900 mm.
    static const Width widths[] = {
        {"swing", 700},   {"pocket", 700},  {"open", 700},       {"closet", 700},  {"doubleSwing", 1400},
        {"bifold", 1400}, {"bypass", 1400}, {"revolving", 1400}, {"door600", 600}, {"door700", 700},
        {"door800", 800}, {"door900", 900}, {"door1000", 1000},
    };
    for (const Width& width : widths)
        if (definitionId == width.type)
            return width.mm;
    return 900.0;
}

bool DoorBuilder::IsScalableDoorType(const GS::UniString& definitionId) {
    // Only the beginning is compared, so "door10" covers "door1000", and a size outside the width
    // table, such as "door650", counts as fixed too.
    static const char* const sized[] = {"door6", "door7", "door8", "door9", "door10"};
    for (const char* prefix : sized)
        if (definitionId.BeginsWith(GS::UniString(prefix)))
            return false;
    return true;
}

} // namespace Tavro::Builders
