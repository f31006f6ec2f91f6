#include "Builders/SlabBuilder.hpp"

#include "Builders/BuilderUtils.hpp"
#include "Builders/MappedAttributes.hpp"
#include "Builders/MaterialManager.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"
#include "Data/BIMImportSettings.hpp"

#include <cmath>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("SlabBuilder");

} // namespace

GSErrCode SlabBuilder::CreateSlab(const TavroPolygon& outline, double thicknessMm, short floor,
                                  double /*elevation*/, API_Guid& slabGuid) {
    if (!std::isfinite(thicknessMm)) {
        Logger::Error(kTag, "Slab not created: its thickness must be a finite number");
        return APIERR_BADPARS;
    }

    auto element = ClearedRecord<API_Element>();
    ElementMemoGuard guard;
    API_ElementMemo& memo = guard.memo;
    element.header.type.typeID = API_SlabID;
    GSErrCode err = ACAPI_Element_GetDefaults(&element, &memo);
    if (err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Slab GetDefaults failed: %d", err));
        return err;
    }

    API_AttributeIndex tavroMaterial = APIInvalidAttributeIndex;
    err = MaterialManager::GetTavroMaterial(tavroMaterial);
    if (err != NoError) {
        Logger::Error(
            kTag, GS::UniString::Printf("Failed to get Tavro material for slab creation (code: %d)", err));
        return err;
    }

    API_SlabType& slab = element.slab;
    UInt32 mappedIndex = 0;
    bool isComposite = false;
    if (JSCommands::BIMImportSettings::GetSlabMapping(mappedIndex, isComposite) &&
        MappedAttributes::IsUsable("slab", mappedIndex, isComposite)) {
        const API_AttributeIndex index = static_cast<API_AttributeIndex>(mappedIndex);
        SetStructure(slab.modelElemStructureType, slab.buildingMaterial, slab.composite, index, isComposite);
        Logger::Debug(kTag, GS::UniString::Printf("Using BIM mapping for slab: %s index %d",
                                                  isComposite ? "composite" : "buildingMaterial",
                                                  static_cast<int>(index)));
    } else {
        SetStructure(slab.modelElemStructureType, slab.buildingMaterial, slab.composite, tavroMaterial,
                     false);
    }

    // Whatever polygon the defaults carry goes; each field is nulled so that the memo is released
    // once, whatever the conversion fills again.
    ReleasePolygonHandles(memo);
    ReleaseHandle(memo.vertexIDs);
    ReleaseHandle(memo.edgeIDs);
    ReleaseHandle(memo.contourIDs);
    slab.head.floorInd = floor;
    slab.level = 0.0;
    slab.thickness = thicknessMm / 1000.0;

    const USize polylineCount = outline.polylines.GetSize();
    if (polylineCount == 0) {
        Logger::Error(kTag, "Polygon has no polylines");
        return APIERR_BADPARS;
    }
    err = ConvertTavroPolygonToApiPolygon(outline, slab.poly, memo, kTag, false, PointTransform(), true);
    if (err != NoError)
        return err;
    if (polylineCount > 1) {
        const int holes = static_cast<int>(polylineCount) - 1;
        Logger::Info(kTag,
                     GS::UniString::Printf("Slab created with %d sub-polygons (%d hole%s)",
                                           static_cast<int>(polylineCount), holes, holes == 1 ? "" : "s"));
    }

    err = ACAPI_Element_Create(&element, &memo);
    if (err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Slab creation failed: error code %d (0x%X)", err,
                                                  static_cast<unsigned>(err)));
        return err;
    }
    slabGuid = element.header.guid;
    return NoError;
}

} // namespace Tavro::Builders
