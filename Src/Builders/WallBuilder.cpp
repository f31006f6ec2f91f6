#include "Builders/WallBuilder.hpp"

#include "Builders/BuilderUtils.hpp"
#include "Builders/LayerManager.hpp"
#include "Builders/MappedAttributes.hpp"
#include "Builders/MaterialManager.hpp"
#include "Builders/PropertySetter.hpp"
#include "Builders/WallGuideEdge.hpp"
#include "Core/ErrorAggregation.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"
#include "Data/BIMImportSettings.hpp"

#include <cmath>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("WallBuilder");

// Types other than 1 and 3 fall to "unit", including the 2 that CreateWallsFromPlan passes.
const char* ScopeOfWallType(Int32 wallType) {
    switch (wallType) {
    case 1:
        return "story";
    case 3:
        return "facade";
    default:
        return "unit";
    }
}

// The z coordinates are not tested, as the wall's height comes from its story and base offset.
bool HasFiniteGeometry(const TavroPoint3D& begin, const TavroPoint3D& end, double thicknessMm,
                       double baseOffset, double heightMm) {
    return std::isfinite(begin.x) && std::isfinite(begin.y) && std::isfinite(end.x) && std::isfinite(end.y) &&
           std::isfinite(thicknessMm) && std::isfinite(baseOffset) && std::isfinite(heightMm);
}

} // namespace

GSErrCode WallBuilder::CreateWall(const TavroPoint3D& begin, const TavroPoint3D& end, double thicknessMm,
                                  short floor, double baseOffset, API_Guid& wallGuid, double heightMm,
                                  API_AttributeIndex layer, bool setExterior, Int32 wallType) {
    if (!HasFiniteGeometry(begin, end, thicknessMm, baseOffset, heightMm)) {
        Logger::Error(
            kTag, "Wall not created: its points, thickness, height and base offset must be finite numbers");
        return APIERR_BADPARS;
    }

    API_AttributeIndex tavroMaterial = APIInvalidAttributeIndex;
    GSErrCode err = MaterialManager::GetTavroMaterial(tavroMaterial);
    if (err != NoError) {
        Logger::Error(
            kTag, GS::UniString::Printf("Failed to get Tavro material for wall creation (code: %d)", err));
        return err;
    }

    auto element = ClearedRecord<API_Element>();
    element.header.type.typeID = API_WallID;
    {
        ElementMemoGuard defaults;
        err = ACAPI_Element_GetDefaults(&element, &defaults.memo);
    }
    if (err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Failed to get wall defaults: %d", err));
        return err;
    }
    API_WallType& wall = element.wall;

    if (layer != APIInvalidAttributeIndex)
        wall.head.layer = layer;

    UInt32 mappedIndex = 0;
    bool isComposite = false;
    const char* scope = ScopeOfWallType(wallType);
    if (wallType != 0 &&
        JSCommands::BIMImportSettings::GetWallMapping(scope, thicknessMm, mappedIndex, isComposite) &&
        MappedAttributes::IsUsable(GS::UniString::Printf("%s:%.0f", scope, std::round(thicknessMm)),
                                   mappedIndex, isComposite)) {
        const API_AttributeIndex index = static_cast<API_AttributeIndex>(mappedIndex);
        SetStructure(wall.modelElemStructureType, wall.buildingMaterial, wall.composite, index, isComposite);
        Logger::Debug(kTag, GS::UniString::Printf("Using BIM mapping for %s wall %.0fmm: %s index %d", scope,
                                                  thicknessMm, isComposite ? "composite" : "buildingMaterial",
                                                  static_cast<int>(index)));
    } else {
        SetStructure(wall.modelElemStructureType, wall.buildingMaterial, wall.composite, tavroMaterial,
                     false);
    }

    // A straight wall centred on its reference line, bounding zones, standing on its story.
    wall.head.floorInd = floor;
    wall.begC = ToApiCoord(begin);
    wall.endC = ToApiCoord(end);
    wall.thickness = thicknessMm / 1000.0;
    wall.height = heightMm > 0.0 ? heightMm / 1000.0 : 3.0;
    wall.bottomOffset = baseOffset;
    wall.profileAttr = APIInvalidAttributeIndex;
    wall.flipped = false;
    wall.zoneRel = APIZRel_Boundary;
    wall.referenceLineLocation = APIWallRefLine_Center;
    wall.offset = 0.0;

    err = ACAPI_Element_Create(&element, nullptr);
    if (err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Failed to create wall: %d", err));
        return err;
    }
    wallGuid = element.header.guid;

    if (setExterior) {
        const GSErrCode positionErr = PropertySetter::SetPositionToExterior(wallGuid);
        if (positionErr != NoError)
            Logger::Warning(kTag, GS::UniString::Printf("Failed to set Position property: %d", positionErr));
    }
    return NoError;
}

GSErrCode WallBuilder::CreateWallsFromPlan(const WallGuides& guides, short floor,
                                           GS::Array<API_Guid>& createdWalls, bool skipStoryPlanWalls,
                                           Int32& failedWalls) {
    failedWalls = 0;
    const USize edgeCount = guides.edges.GetSize();
    ErrorAggregation::AggregationScope scope("Wall Creation", edgeCount);
    bool created = false;
    GSErrCode lastFailure = NoError;

    for (USize i = 0; i < edgeCount; ++i) {
        const GS::UniString context = GS::UniString::Printf("edge %u", static_cast<unsigned>(i));
        const GS::Array<int>& edge = guides.edges[i];
        if (!IsWallGuideEdge(guides, edge)) {
            scope.RecordSkipped();
            continue;
        }
        const TavroPoint3D& begin = guides.vertices[edge[0]];
        const TavroPoint3D& end = guides.vertices[edge[1]];

        const GS::UniString key = GS::UniString::Printf("%u", static_cast<unsigned>(i));
        const WallGuide* found = guides.guides.GetPtr(key);
        if (found == nullptr)
            continue;
        const WallGuide& guide = *found;
        if (skipStoryPlanWalls && guide.source == "story-plan") {
            Logger::Debug(kTag, GS::UniString::Printf("Skipping story wall (edge %u) to avoid duplicate",
                                                      static_cast<unsigned>(i)));
            scope.RecordSkipped();
            continue;
        }
        if (guide.geometry.type != "simple")
            continue;
        if (!(guide.geometry.width > 0.0)) {
            // A wall the plan asks for but that cannot stand is a failed wall, not a silent gap.
            ++failedWalls;
            scope.RecordFailure();
            Logger::Warning(kTag, GS::UniString::Printf("Edge %u: wall guide width %g mm is not above 0 - "
                                                        "wall not created",
                                                        static_cast<unsigned>(i), guide.geometry.width));
            continue;
        }

        API_AttributeIndex layer = APIInvalidAttributeIndex;
        if (LayerManager::GetLayerForWallType(2, layer) != NoError) {
            Logger::Warning(kTag, "Failed to get Unit Walls layer, using default layer");
            layer = APIInvalidAttributeIndex;
        }
        API_Guid wallGuid{};
        const GSErrCode err =
            CreateWall(begin, end, guide.geometry.width, floor, 0.0, wallGuid, 0.0, layer, false, 2);
        if (err == NoError) {
            createdWalls.Push(wallGuid);
            scope.RecordSuccess();
            created = true;
        } else {
            ++failedWalls;
            scope.RecordFailure();
            lastFailure = err;
            Logger::ErrorWithContext(kTag,
                                     GS::UniString::Printf("Edge %d: Wall creation FAILED with error %d",
                                                           static_cast<int>(i), err),
                                     context);
        }
    }
    return created ? NoError : lastFailure;
}

} // namespace Tavro::Builders
