#include "Builders/BuildingOrchestrator.hpp"

#include "Builders/LayerManager.hpp"
#include "Builders/WallBuilder.hpp"
#include "Core/Logger.hpp"

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("BuildingOrchestrator");

API_AttributeIndex LayerOfKind(Int32 kind) {
    // Kind 0 is answered without asking the layer manager. A failed lookup gives the same invalid
    // index, so a missing layer does not stop the wall from being attempted.
    if (kind == 0)
        return APIInvalidAttributeIndex;
    API_AttributeIndex layer = APIInvalidAttributeIndex;
    if (LayerManager::GetLayerForWallType(kind, layer) != NoError) {
        Logger::Warning(kTag, "Failed to get layer for wall type, using default layer");
        return APIInvalidAttributeIndex;
    }
    return layer;
}

} // namespace

GSErrCode BuildingOrchestrator::CreateWallsFromSegments(const GS::Array<WallSegment>& segments,
                                                        GS::Array<API_Guid>& createdWalls,
                                                        GS::Array<WallSlabPair>& facadePairs,
                                                        ElementCounts& walls) {
    for (UIndex i = 0; i < segments.GetSize(); ++i) {
        const WallSegment& segment = segments[i];
        const API_AttributeIndex layer = LayerOfKind(segment.kind);
        API_Guid guid = APINULLGuid;
        const GSErrCode err = WallBuilder::CreateWall(segment.start, segment.end, segment.thickness,
                                                      segment.floor, segment.baseOffset, guid, segment.height,
                                                      layer, segment.isFacade, segment.kind);
        // A failed segment adds nothing to either list, so the later steps get no null GUID from
        // here. Each segment raises exactly one of the two counters.
        if (err != NoError) {
            ++walls.failed;
            Logger::Error(
                kTag, GS::UniString::Printf("Failed to create wall %d: error %d (start: %.1f,%.1f end: "
                                            "%.1f,%.1f thickness: %.1f height: %.1f floor: %d)",
                                            static_cast<int>(i), static_cast<int>(err), segment.start.x,
                                            segment.start.y, segment.end.x, segment.end.y, segment.thickness,
                                            segment.height, static_cast<int>(segment.floor)));
            continue;
        }
        createdWalls.Push(guid);
        ++walls.succeeded;
        // A facade wall on floor 2 is paired with the slab of floor 3. The pair is recorded even
        // when no such slab exists; that is found out during trimming.
        if (segment.isFacade)
            facadePairs.Push(WallSlabPair{guid, static_cast<short>(segment.floor + 1)});
    }
    // The code is NoError even when walls failed, so callers must look at the counters.
    return NoError;
}

void BuildingOrchestrator::MergeCreatedWalls(const GS::Array<API_Guid>& createdWalls) {
    if (createdWalls.IsEmpty())
        return;
    const GSErrCode err = ACAPI_Element_Merge_Elements(createdWalls);
    if (err != NoError)
        Logger::Warning(kTag, GS::UniString::Printf("Wall merge failed: error %d", static_cast<int>(err)));
}

GSErrCode BuildingOrchestrator::ApplySEOTrimming(const GS::Array<WallSlabPair>& facadePairs,
                                                 const GS::HashTable<short, API_Guid>& slabByFloor) {
    Int32 succeeded = 0;
    Int32 failed = 0;
    for (const WallSlabPair& pair : facadePairs) {
        const API_Guid* slab = slabByFloor.GetPtr(pair.slabFloor);
        if (slab == nullptr) {
            Logger::Debug(kTag, GS::UniString::Printf("No slab found for story level %d (top story?)",
                                                      static_cast<int>(pair.slabFloor)));
            continue;
        }
        const GSErrCode err = ACAPI_Element_SolidLink_Create(pair.wall, *slab, APISolid_Substract, 0);
        if (err == NoError) {
            ++succeeded;
            Logger::Debug(kTag, "Applied SEO trim to facade wall");
        } else if (err == APIERR_LINKEXIST) {
            ++succeeded;
            Logger::Debug(kTag, "SEO link already exists for facade wall");
        } else {
            ++failed;
            Logger::Warning(kTag,
                            GS::UniString::Printf("Failed to apply SEO: error %d", static_cast<int>(err)));
        }
    }
    Logger::Info(kTag, GS::UniString::Printf("SEO trimming: %d successful, %d failed", succeeded, failed));
    return NoError;
}

} // namespace Tavro::Builders
