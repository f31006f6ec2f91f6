#include "Builders/ZoneBuilder.hpp"

#include "Builders/BuilderUtils.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

#include "HashTable.hpp"

#include <cmath>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("ZoneBuilder");

// Category name as the caller gave it -> its index, 0 for a name that matched nothing.
GS::HashTable<GS::UniString, API_AttributeIndex> categoryCache;

bool FindZoneCategory(const GS::UniString& name, API_AttributeIndex& index) {
    auto attribute = ClearedRecord<API_Attribute>();
    attribute.header.typeID = API_ZoneCatID;
    CopyToCharField(attribute.header.name, sizeof attribute.header.name, name, CC_Default);
    if (ACAPI_Attribute_Get(&attribute) != NoError)
        return false;
    index = attribute.header.index;
    return true;
}

API_AttributeIndex StoreCategory(const GS::UniString& name, API_AttributeIndex index) {
    categoryCache.Put(name, index);
    return index;
}

bool IsFiniteCoord(const API_Coord& coord) {
    return std::isfinite(coord.x) && std::isfinite(coord.y);
}

// What one creator gives the steps all zones share, and how it reports on them.
struct ZoneRequest {
    // The pointers in a request are borrowed, not owned: what they refer to must outlive the
    // CreateZone call.
    short floor = 0;
    const GS::UniString* name = nullptr;         // null: the defaults' name
    const GS::UniString* categoryName = nullptr; // null: the defaults' category
    bool logCategory = false;
    const TavroPolygon* outline = nullptr;
    PointTransform transform;
    // A request that may leave this null must set failureOnFloor, because the other failure
    // message reads the position.
    const API_Coord* position = nullptr; // null: the defaults' position points
    const char* noPolygonText = "No polygon data in polygon parameter";
    const char* subPolygonsText = "Zone created with %d sub-polygons (%d hole%s)";
    bool failureOnFloor = false; // the refusal names the floor, not the position
};

GSErrCode RefuseNonFinitePosition() {
    Logger::Error(kTag, "Zone not created: its position is not a finite number");
    return APIERR_BADPARS;
}

void SetCategory(API_Element& element, const GS::UniString& categoryName, bool log) {
    const API_AttributeIndex category = ZoneBuilder::GetZoneCategoryIndex(categoryName);
    // A name that matches nothing leaves the category of the defaults in place and does not fail
    // the zone.
    if (category != APIInvalidAttributeIndex)
        element.zone.catInd = category;
    if (!log)
        return;
    if (category == APIInvalidAttributeIndex) {
        Logger::Debug(kTag, GS::UniString::Printf("Zone category '%s' not found, using default category",
                                                  categoryName.ToCStr().Get()));
    } else {
        Logger::Debug(kTag, GS::UniString::Printf("Zone category '%s' found (index %d)",
                                                  categoryName.ToCStr().Get(), static_cast<int>(category)));
    }
}

// From the zone defaults: the floor, a manual outline, the name and category, the outline and
// both position points; the memo is released on every path.
GSErrCode CreateZone(const ZoneRequest& request, API_Guid& zoneGuid) {
    auto element = ClearedRecord<API_Element>();
    ElementMemoGuard guard;
    API_ElementMemo& memo = guard.memo;
    element.header.type.typeID = API_ZoneID;
    GSErrCode err = ACAPI_Element_GetDefaults(&element, &memo);
    if (err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Zone GetDefaults failed: %d", err));
        return err;
    }
    ReleasePolygonHandles(memo);
    element.header.floorInd = request.floor;
    element.zone.manual = true;
    if (request.name != nullptr)
        CopyToUniField(element.zone.roomName, API_UniLongNameLen, *request.name);
    if (request.categoryName != nullptr)
        SetCategory(element, *request.categoryName, request.logCategory);

    const USize polylineCount = request.outline->polylines.GetSize();
    if (polylineCount == 0) {
        Logger::Error(kTag, request.noPolygonText);
        return APIERR_BADPARS;
    }
    err = ConvertTavroPolygonToApiPolygon(*request.outline, element.zone.poly, memo, kTag, true,
                                          request.transform, true);
    if (err != NoError)
        return err;
    if (polylineCount > 1) {
        const int holes = static_cast<int>(polylineCount) - 1;
        Logger::Info(kTag, GS::UniString::Printf(request.subPolygonsText, static_cast<int>(polylineCount),
                                                 holes, holes == 1 ? "" : "s"));
    }

    if (request.position != nullptr) {
        element.zone.pos = *request.position;
        element.zone.refPos = *request.position;
    }
    err = ACAPI_Element_Create(&element, &memo);
    if (err != NoError) {
        if (request.failureOnFloor) {
            Logger::Error(kTag,
                          GS::UniString::Printf("Zone creation failed: %d (0x%X) on floor %d", err,
                                                static_cast<unsigned>(err), static_cast<int>(request.floor)));
        } else {
            Logger::Error(kTag, GS::UniString::Printf(
                                    "Zone creation failed: %d (0x%X) at position (%.2f, %.2f)", err,
                                    static_cast<unsigned>(err), request.position->x, request.position->y));
        }
        return err;
    }
    zoneGuid = element.header.guid;
    return NoError;
}

void LogLabelFailure(GSErrCode err) {
    Logger::Warning(kTag, GS::UniString::Printf("Zone created but label creation failed: %d", err));
}

// The first text run over the whole text, in the label's own font.
GSErrCode SetLabelText(API_ElementMemo& memo, const GS::UniString& text, short font) {
    // The memo owns its text and paragraphs, so the old ones are freed before they are replaced.
    delete memo.textContent;
    memo.textContent = new GS::UniString(text);
    ACAPI_DisposeParagraphsHdl(&memo.paragraphs);
    // Cleared memory leaves the fields not set below, inner pointers among them, at zero. If an
    // allocation fails, the memo can still be disposed by CreateZoneLabel, which does so on both
    // outcomes.
    memo.paragraphs = reinterpret_cast<API_ParagraphType**>(
        BMAllocateHandle(static_cast<Int32>(sizeof(API_ParagraphType)), ALLOCATE_CLEAR, 0));
    if (memo.paragraphs == nullptr)
        return APIERR_MEMFULL;
    API_ParagraphType& paragraph = (*memo.paragraphs)[0];
    paragraph.run = reinterpret_cast<API_RunType*>(
        BMAllocatePtr(static_cast<Int32>(sizeof(API_RunType)), ALLOCATE_CLEAR, 0));
    if (paragraph.run == nullptr)
        return APIERR_MEMFULL;
    // One paragraph and one run both span the whole text: "Zone" gives from 0 and range 4.
    const Int32 length = static_cast<Int32>(text.GetLength());
    paragraph.from = 0;
    paragraph.range = length;
    paragraph.just = 0;
    paragraph.spacing = -1.0;
    paragraph.run[0].from = 0;
    paragraph.run[0].range = length;
    paragraph.run[0].pen = 1;
    paragraph.run[0].font = font;
    paragraph.run[0].size = 3.0;
    return NoError;
}

} // namespace

// The matrix is stored row by row, with the shift in m[3], m[7] and m[11]. With unit axes and m[3]
// = 1000, an x of 500 becomes 1500. No division by a fourth component takes place.
TavroPoint3D TransformPoint(const TavroTransform& transform, const TavroPoint3D& point) {
    const auto& m = transform.m;
    return TavroPoint3D{m[0] * point.x + m[1] * point.y + m[2] * point.z + m[3],
                        m[4] * point.x + m[5] * point.y + m[6] * point.z + m[7],
                        m[8] * point.x + m[9] * point.y + m[10] * point.z + m[11]};
}

GSErrCode ZoneBuilder::CreateZoneFromContainer(const PlanContainer& container, const SpaceType* spaceType,
                                               short floor, const TavroTransform& transform,
                                               API_Guid& zoneGuid) {
    // The reference point gets the same transform as the outline, so that zone, label and outline
    // stay together.
    const API_Coord position = ToApiCoord(TransformPoint(transform, container.referencePoint));
    if (!IsFiniteCoord(position))
        return RefuseNonFinitePosition();
    ZoneRequest request;
    request.floor = floor;
    if (spaceType != nullptr) {
        request.name = &spaceType->displayName;
        request.categoryName = &spaceType->className;
    }
    request.outline = &container.bounds;
    request.transform = [&transform](const TavroPoint3D& p) { return TransformPoint(transform, p); };
    request.position = &position;
    request.noPolygonText = "No polygon data in container bounds";
    if (const GSErrCode err = CreateZone(request, zoneGuid); err != NoError)
        return err;

    // Without a space type the zone keeps the name of the defaults, while its label reads "Zone".
    const GS::UniString labelText = spaceType != nullptr ? spaceType->displayName : GS::UniString("Zone");
    if (const GSErrCode labelErr = CreateZoneLabel(zoneGuid, position, labelText, floor, nullptr, nullptr))
        LogLabelFailure(labelErr);
    return NoError;
}

GSErrCode ZoneBuilder::CreateZoneFromPolygon(const TavroPolygon& outline, const TavroPoint3D& position,
                                             const GS::UniString& name, const GS::UniString& categoryName,
                                             short floor, API_Guid& zoneGuid,
                                             const API_Element* labelDefaults, API_Guid* labelGuid) {
    const API_Coord place = ToApiCoord(position);
    if (!IsFiniteCoord(place))
        return RefuseNonFinitePosition();
    ZoneRequest request;
    request.floor = floor;
    request.name = &name;
    request.categoryName = &categoryName;
    request.logCategory = true;
    request.outline = &outline;
    request.position = &place;
    if (const GSErrCode err = CreateZone(request, zoneGuid); err != NoError)
        return err;

    if (labelDefaults != nullptr) {
        // The label GUID is written only when the label was created, so a caller that wants to
        // tell must preset labelGuid.
        if (const GSErrCode labelErr =
                CreateZoneLabel(zoneGuid, place, name, floor, labelDefaults, labelGuid))
            LogLabelFailure(labelErr);
    }
    return NoError;
}

GSErrCode ZoneBuilder::CreateGFAZone(const TavroPolygon& outline, const GS::UniString& name,
                                     const GS::UniString& categoryName, short floor, API_Guid& zoneGuid) {
    ZoneRequest request;
    API_Coord place {};
    if (!outline.polylines.IsEmpty() && !outline.polylines[0].points.IsEmpty()) {
        place = ToApiCoord(outline.polylines[0].points[0]);
        if (!IsFiniteCoord(place))
            return RefuseNonFinitePosition();
        request.position = &place;
    }
    request.floor = floor;
    request.name = &name;
    request.categoryName = &categoryName;
    request.outline = &outline;
    request.subPolygonsText = "GFA zone created with %d sub-polygons (%d hole%s)";
    request.failureOnFloor = true;
    return CreateZone(request, zoneGuid);
}

GSErrCode ZoneBuilder::CreateZoneLabel(const API_Guid& zoneGuid, const API_Coord& position,
                                       const GS::UniString& text, short floor,
                                       const API_Element* labelDefaults, API_Guid* labelGuid) {
    auto element = ClearedRecord<API_Element>();
    ElementMemoGuard guard;
    API_ElementMemo& memo = guard.memo;
    if (labelDefaults != nullptr) {
        element = *labelDefaults;
        element.header.guid = APINULLGuid;
    } else {
        element.header.type.typeID = API_LabelID;
        const GSErrCode err = ACAPI_Element_GetDefaults(&element, &memo);
        if (err != NoError) {
            Logger::Warning(kTag, GS::UniString::Printf("Failed to get label defaults: %d", err));
            return err;
        }
    }
    element.header.type.typeID = API_LabelID;
    element.header.floorInd = floor;
    Logger::Debug(kTag, GS::UniString::Printf("Setting label floor index to %d (passed from zone creation)",
                                              static_cast<int>(floor)));

    API_LabelType& label = element.label;
    label.labelClass = APILblClass_Text;
    label.parentType = API_ElemType{API_ZoneID, 0};
    label.parent = zoneGuid;
    GSErrCode err = SetLabelText(memo, text, label.font);
    if (err == NoError) {
        label.begC = position;
        label.midC = position;
        label.endC = position;
        // Plain text at the point, attached to the zone.
        label.linkedToParent = true;
        label.hasLeaderLine = false;
        label.framed = false;
        err = ACAPI_Element_Create(&element, &memo);
    }
    if (err != NoError) {
        Logger::Warning(kTag, GS::UniString::Printf("Failed to create zone label: %d", err));
        return err;
    }
    if (labelGuid != nullptr)
        *labelGuid = element.header.guid;
    return NoError;
}

// Stops at the first match: "Living Room" is sought as itself, then as "LIVING ROOM",
// "Living_Room" and "LIVING_ROOM". A spelling equal to the one it was made from is not looked up
// again, so "LOBBY" costs a single host call.
API_AttributeIndex ZoneBuilder::GetZoneCategoryIndex(const GS::UniString& categoryName) {
    if (const API_AttributeIndex* cached = categoryCache.GetPtr(categoryName))
        return *cached;

    API_AttributeIndex index = APIInvalidAttributeIndex;
    if (FindZoneCategory(categoryName, index))
        return StoreCategory(categoryName, index);
    const GS::UniString upper = categoryName.ToUpperCase();
    if (upper != categoryName && FindZoneCategory(upper, index))
        return StoreCategory(categoryName, index);
    GS::UniString underscored = categoryName;
    underscored.ReplaceAll(" ", "_");
    if (underscored != categoryName) {
        if (FindZoneCategory(underscored, index))
            return StoreCategory(categoryName, index);
        const GS::UniString upperUnderscored = underscored.ToUpperCase();
        if (upperUnderscored != underscored && FindZoneCategory(upperUnderscored, index))
            return StoreCategory(categoryName, index);
    }
    return StoreCategory(categoryName, APIInvalidAttributeIndex);
}

// Attribute indices mean something only within one project, and remembered misses would hide
// categories added later.
void ZoneBuilder::InvalidateCategoryCache() {
    categoryCache.Clear();
}

} // namespace Tavro::Builders
