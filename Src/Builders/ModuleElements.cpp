#include "Builders/ModuleElements.hpp"

#include "Builders/FurnitureBuilder.hpp"
#include "Builders/WallBuilder.hpp"
#include "Builders/WallGuideEdge.hpp"
#include "Builders/ZoneBuilder.hpp"
#include "Core/HostRecords.hpp"
#include "Core/LoggableText.hpp"
#include "Core/Logger.hpp"

#include <cmath>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("HotlinkModuleManager");
const GS::UniString kUnitPrefix("UNIT:");
// Directions no longer than this are treated as having no usable heading, which also keeps the
// division in Normalised away from zero.
constexpr double kMinDirectionLength = 0.001;

// x and y of the direction turned by the transform's 3 x 3 part.
API_Coord RotateXY(const TavroTransform& transform, double x, double y) {
    // The translations m[3] and m[7] are left out because a direction has no position. For a
    // quarter turn with m[0] = 0, m[1] = -1, m[4] = 1 and m[5] = 0, the direction (1, 0) becomes
    // (0, 1).
    const auto& m = transform.m;
    return API_Coord{m[0] * x + m[1] * y, m[4] * x + m[5] * y};
}

// The direction of unit length, or false when it is too short to have one.
bool Normalised(API_Coord& direction) {
    const double length = std::hypot(direction.x, direction.y);
    // Written as a negated comparison so that a NaN length is rejected too. The direction is left
    // as it was when false is returned.
    if (!(length > kMinDirectionLength))
        return false;
    direction.x /= length;
    direction.y /= length;
    return true;
}

// The door's point in millimetres: its centre when it has one, else its location.
TavroPoint3D DoorPointMm(const Transition& door) {
    // Entries 3, 7 and 11 of the centre matrix are its translation, the last column of the first
    // three rows.
    if (door.hasCenter)
        return TavroPoint3D{door.center.m[3], door.center.m[7], door.center.m[11]};
    return door.location;
}

// The unit id a "UNIT:" space names: "UNIT:" + unit id + ":" + story id, split at the last ':'
// as the building's zones are, so that a unit id may hold one.
GS::UniString UnitOfUnitSpace(const GS::UniString& spaceTypeId) {
    // For "UNIT:A:1:S2" the rest is "A:1:S2" and its last colon stands before "S2", which gives
    // the unit id "A:1". Without a colon the whole rest is the id.
    const GS::UniString rest = spaceTypeId.GetSubstring(kUnitPrefix.GetLength(), MaxUSize);
    const UIndex colon = rest.FindLast(':');
    return colon == MaxUIndex ? rest : rest.GetPrefix(colon);
}

GS::UniString MatrixRows(const TavroTransform& transform) {
    const auto& m = transform.m;
    return GS::UniString::Printf(
        "  [%.3f, %.3f, %.3f, %.1f]\n  [%.3f, %.3f, %.3f, %.1f]\n  [%.3f, %.3f, %.3f, %.1f]", m[0], m[1],
        m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
}

void Record(TemplateElements& record, API_ElemTypeID type, const API_Guid& guid) {
    auto head = ClearedRecord<API_Elem_Head>();
    head.type = API_ElemType{type, 0};
    head.guid = guid;
    record.elementHeads.Push(head);
    record.elementGuids.Push(guid);
}

} // namespace

GSErrCode ModuleElements::InvertTransform(const TavroTransform& transform, TavroTransform& inverse) {
    const auto& m = transform.m;
    // Cofactors of the 3 x 3 part, row by row.
    const double c00 = m[5] * m[10] - m[6] * m[9];
    const double c01 = m[6] * m[8] - m[4] * m[10];
    const double c02 = m[4] * m[9] - m[5] * m[8];
    const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    inverse = TavroTransform{};
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) {
        Logger::Warning(kTag,
                        GS::UniString::Printf("Unit transform is not invertible (determinant %g)", det));
        return APIERR_BADPARS;
    }
    auto& r = inverse.m;
    r[0] = c00 / det;
    r[1] = (m[2] * m[9] - m[1] * m[10]) / det;
    r[2] = (m[1] * m[6] - m[2] * m[5]) / det;
    r[4] = c01 / det;
    r[5] = (m[0] * m[10] - m[2] * m[8]) / det;
    r[6] = (m[2] * m[4] - m[0] * m[6]) / det;
    r[8] = c02 / det;
    r[9] = (m[1] * m[8] - m[0] * m[9]) / det;
    r[10] = (m[0] * m[5] - m[1] * m[4]) / det;
    for (int row = 0; row < 3; ++row) {
        const int i = row * 4;
        r[i + 3] = -(r[i] * m[3] + r[i + 1] * m[7] + r[i + 2] * m[11]);
    }
    return NoError;
}

// Appends the unit's own walls in local millimetres, each with the full story height. An edge is
// used only if it passes IsWallGuideEdge and has a guide with a positive width.
void ModuleElements::CollectLocalUnitWalls(const TavroUnit& unit, const TavroTransform& inverse,
                                           double storyHeightMm, GS::Array<LocalWallData>& walls) {
    const WallGuides& guides = unit.wallGuides;
    for (USize i = 0; i < guides.edges.GetSize(); ++i) {
        const GS::Array<int>& edge = guides.edges[i];
        // This check comes before the edge's entries are used as vertex indices below.
        if (!IsWallGuideEdge(guides, edge))
            continue;
        // Guides are keyed by the position of their edge written as text, so edge 12 has its guide
        // under "12".
        const WallGuide* guide = guides.guides.GetPtr(GS::UniString::Printf("%u", static_cast<unsigned>(i)));
        // Facade and story plan walls are left out, so the module holds only the unit's remaining
        // walls. The negated comparison also drops a NaN width.
        if (guide == nullptr || !(guide->geometry.width > 0.0) || guide->source == "facade" ||
            guide->source == "story-plan")
            continue;
        LocalWallData& wall = walls.PushNew();
        wall.begin = TransformPoint(inverse, guides.vertices[edge[0]]);
        wall.end = TransformPoint(inverse, guides.vertices[edge[1]]);
        wall.thickness = guide->geometry.width;
        wall.height = storyHeightMm;
    }
    Logger::Debug(kTag, GS::UniString::Printf("Collected %d unit walls in local coordinates",
                                              static_cast<int>(walls.GetSize())));
}

void ModuleElements::CollectLocalDoors(const GS::UniString& unitId, const GS::Array<Transition>& transitions,
                                       const TavroTransform& inverse, GS::Array<LocalDoorData>& doors) {
    for (const Transition& transition : transitions) {
        if (transition.type != "door" || transition.unitId != unitId)
            continue;
        LocalDoorData& door = doors.PushNew();
        const TavroPoint3D local = TransformPoint(inverse, DoorPointMm(transition));
        door.position = API_Coord{local.x / 1000.0, local.y / 1000.0};
        if (transition.direction.x != 0.0 || transition.direction.y != 0.0) {
            API_Coord direction = RotateXY(inverse, transition.direction.x, transition.direction.y);
            if (Normalised(direction)) {
                door.direction = direction;
                door.hasDirection = true;
            }
        }
        door.id = transition.id;
        door.isFlipped = transition.isFlipped;
        door.definitionId = transition.definitionId;
        door.scale = transition.scale;
    }
    Logger::Debug(kTag,
                  GS::UniString::Printf("Collected %d doors for unit '%T' in local coordinates",
                                        static_cast<int>(doors.GetSize()), LoggableText(unitId).ToPrintf()));
}

void ModuleElements::CollectLocalZones(const GS::UniString& unitId, const TavroTransform& inverse,
                                       const TavroSpaceData& spaceData, GS::Array<LocalZoneData>& zones) {
    GS::HashTable<GS::UniString, const SpaceType*> spaceTypes;
    for (const SpaceType& type : spaceData.spaceTypes)
        if (!spaceTypes.ContainsKey(type.id))
            spaceTypes.Add(type.id, &type);

    for (const TavroSpace& space : spaceData.spaces) {
        LocalZoneData zone;
        if (space.spaceTypeId.BeginsWith(kUnitPrefix)) {
            if (UnitOfUnitSpace(space.spaceTypeId) != unitId)
                continue;
            zone.name = unitId;
        } else {
            if (space.unitId != unitId || space.spaceTypeId.IsEmpty())
                continue;
            const SpaceType* const* type = spaceTypes.GetPtr(space.spaceTypeId);
            if (type == nullptr)
                continue;
            zone.name = (*type)->displayName;
            zone.category = (*type)->className;
            zone.fromSpaceType = true;
        }
        zone.polygon = space.polygon;
        for (TavroPolyline& polyline : zone.polygon.polylines)
            for (TavroPoint3D& point : polyline.points)
                point = TransformPoint(inverse, point);
        zone.labelPosition = TransformPoint(inverse, space.labelPosition);
        zones.Push(std::move(zone));
    }
    Logger::Debug(kTag,
                  GS::UniString::Printf("Collected %d zones for unit '%T' in local coordinates",
                                        static_cast<int>(zones.GetSize()), LoggableText(unitId).ToPrintf()));
}

void ModuleElements::CollectLocalFurniture(const GS::Array<const TavroUnit*>& units,
                                           const GS::Array<FurnitureObject>& objects,
                                           GS::Array<LocalFurnitureData>& furniture) {
    const USize before = furniture.GetSize();
    if (!units.IsEmpty() && units[0] != nullptr) {
        const TavroUnit& unit = *units[0];
        const auto& g = unit.globalTransform.m;
        TavroTransform inverse;
        if (InvertTransform(unit.globalTransform, inverse) == NoError) {
            const bool mirrors = g[0] * g[5] - g[1] * g[4] < 0.0;
            for (const FurnitureObject& object : objects) {
                if (object.unitId != unit.id)
                    continue;
                LocalFurnitureData local = object;
                local.location = TransformPoint(inverse, object.location);
                const TavroPoint3D& d = object.direction;
                if (d.x != 0.0 || d.y != 0.0 || d.z != 0.0) {
                    API_Coord direction = RotateXY(inverse, d.x, d.y);
                    if (Normalised(direction))
                        local.direction = TavroPoint3D{direction.x, direction.y, 0.0};
                }
                if (mirrors)
                    local.isFlipped = !local.isFlipped;
                Logger::Debug(
                    kTag, GS::UniString::Printf("  Furniture '%T' for unit '%T': global(%.1f, %.1f) -> "
                                                "local(%.1f, %.1f) dir(%.3f, %.3f) flipped=%d (src=%d, "
                                                "reflecting=%d)",
                                                LoggableText(object.planObjectTemplateId).ToPrintf(),
                                                LoggableText(unit.id).ToPrintf(), object.location.x,
                                                object.location.y, local.location.x, local.location.y,
                                                local.direction.x, local.direction.y, local.isFlipped ? 1 : 0,
                                                object.isFlipped ? 1 : 0, mirrors ? 1 : 0));
                furniture.Push(std::move(local));
            }
        }
    }
    const int collected = static_cast<int>(furniture.GetSize() - before);
    if (collected > 0)
        Logger::Info(kTag,
                     GS::UniString::Printf("Collected %d furniture items across %d units in template group",
                                           collected, static_cast<int>(units.GetSize())));
    else
        Logger::Warning(kTag,
                        GS::UniString::Printf("No furniture found for any of the %d units in template group",
                                              static_cast<int>(units.GetSize())));
}

GSErrCode
ModuleElements::CreateTempElementsForTemplate(const TavroUnit& unit, const TavroTransform& inverse,
                                              double storyHeightMm, const GS::Array<Transition>& transitions,
                                              TemplateElements& record, const TavroSpaceData* spaceData,
                                              const GS::Array<FurnitureObject>* furnitureObjects,
                                              const GS::Array<FurnitureTemplate>* furnitureTemplates) {
    const GS::UniString::CStr templateText = record.templateName.ToCStr();
    const char* templateId = templateText.Get();

    GS::Array<LocalWallData> walls;
    CollectLocalUnitWalls(unit, inverse, storyHeightMm, walls);
    Logger::Debug(kTag, GS::UniString::Printf("Template '%s' unit '%T' globalTransform:\n", templateId,
                                              LoggableText(unit.id).ToPrintf()) +
                            MatrixRows(unit.globalTransform));
    Logger::Debug(kTag, GS::UniString("  Inverse transform:\n") + MatrixRows(inverse));
    if (walls.IsEmpty()) {
        Logger::Warning(kTag,
                        GS::UniString::Printf("Template '%s' has no unit walls - skipping", templateId));
        return APIERR_BADPARS;
    }

    const LocalWallData& first = walls[0];
    Logger::Debug(kTag, GS::UniString::Printf("  First local wall: (%.1f, %.1f, %.1f) -> (%.1f, %.1f, %.1f)",
                                              first.begin.x, first.begin.y, first.begin.z, first.end.x,
                                              first.end.y, first.end.z));
    GS::Array<DoorBuilder::CacheWallInfo> cachedWalls;
    for (USize i = 0; i < walls.GetSize(); ++i) {
        const LocalWallData& wall = walls[i];
        API_Guid guid = APINULLGuid;
        const GSErrCode err = WallBuilder::CreateWall(wall.begin, wall.end, wall.thickness, 0, 0.0, guid,
                                                      wall.height, APIInvalidAttributeIndex, false, 0);
        if (err != NoError) {
            Logger::Warning(kTag,
                            GS::UniString::Printf("Failed to create temp wall %d for template '%s': error %d",
                                                  static_cast<int>(i), templateId, err));
            continue;
        }
        Record(record, API_WallID, guid);
        cachedWalls.Push(DoorBuilder::CacheWallInfo{guid,
                                                    API_Coord{wall.begin.x / 1000.0, wall.begin.y / 1000.0},
                                                    API_Coord{wall.end.x / 1000.0, wall.end.y / 1000.0}});
    }

    GS::Array<LocalDoorData> doors;
    CollectLocalDoors(unit.id, transitions, inverse, doors);
    int doorsMade = 0;
    int doorsSkipped = 0;
    for (USize i = 0; i < doors.GetSize(); ++i) {
        const LocalDoorData& door = doors[i];
        API_Guid guid = APINULLGuid;
        const GSErrCode err =
            DoorBuilder::CreateDoorFromCache(door.position, door.direction, door.hasDirection, door.isFlipped,
                                             door.definitionId, door.scale, door.id, cachedWalls, guid);
        if (err != NoError) {
            ++doorsSkipped;
            Logger::Warning(kTag, GS::UniString::Printf("Failed to create door %d in template '%s': error %d",
                                                        static_cast<int>(i), templateId, err));
            continue;
        }
        ++doorsMade;
        Record(record, API_DoorID, guid);
    }

    int zonesMade = 0;
    int zonesSkipped = 0;
    if (spaceData != nullptr) {
        GS::Array<LocalZoneData> zones;
        CollectLocalZones(unit.id, inverse, *spaceData, zones);
        auto labelDefaults = ClearedRecord<API_Element>();
        ElementMemoGuard labelMemo;
        bool haveLabelDefaults = false;
        if (!zones.IsEmpty()) {
            labelDefaults.header.type = API_ElemType{API_LabelID, 0};
            haveLabelDefaults = ACAPI_Element_GetDefaults(&labelDefaults, &labelMemo.memo) == NoError;
        }
        for (const LocalZoneData& zone : zones) {
            const bool wantsLabel = zone.fromSpaceType && haveLabelDefaults;
            API_Guid zoneGuid = APINULLGuid;
            API_Guid labelGuid = APINULLGuid; // fresh for every zone
            const GSErrCode err = ZoneBuilder::CreateZoneFromPolygon(
                zone.polygon, zone.labelPosition, zone.name, zone.category, 0, zoneGuid,
                wantsLabel ? &labelDefaults : nullptr, wantsLabel ? &labelGuid : nullptr);
            if (err != NoError) {
                ++zonesSkipped;
                Logger::Warning(
                    kTag, GS::UniString::Printf("Failed to create temp zone '%T' for template '%s': error %d",
                                                LoggableText(zone.name).ToPrintf(), templateId, err));
                continue;
            }
            ++zonesMade;
            Record(record, API_ZoneID, zoneGuid);
            if (wantsLabel && labelGuid != APINULLGuid)
                Record(record, API_LabelID, labelGuid);
        }
    }

    int furnitureMade = 0;
    int furnitureSkipped = 0;
    if (furnitureObjects != nullptr && furnitureTemplates != nullptr && !furnitureTemplates->IsEmpty()) {
        // The group's units when the record holds them with this unit first, for the count.
        GS::Array<const TavroUnit*> units = record.units;
        if (units.IsEmpty() || units[0] != &unit) {
            units.Clear();
            units.Push(&unit);
        }
        GS::Array<LocalFurnitureData> furniture;
        CollectLocalFurniture(units, *furnitureObjects, furniture);
        for (const LocalFurnitureData& object : furniture) {
            API_Guid guid = APINULLGuid;
            if (FurnitureBuilder::CreateFurniture(object, *furnitureTemplates, 0, guid) != NoError) {
                ++furnitureSkipped;
                continue;
            }
            ++furnitureMade;
            Record(record, API_ObjectID, guid);
        }
    }

    Logger::Info(
        kTag, GS::UniString::Printf("Temp elements for template '%s': %d walls, %d doors (%d skipped), %d "
                                    "zones (%d skipped), %d furniture (%d skipped)",
                                    templateId, static_cast<int>(cachedWalls.GetSize()), doorsMade,
                                    doorsSkipped, zonesMade, zonesSkipped, furnitureMade, furnitureSkipped));
    return NoError;
}

} // namespace Tavro::Builders
