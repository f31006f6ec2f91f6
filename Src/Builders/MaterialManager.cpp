#include "Builders/MaterialManager.hpp"

#include "Builders/AttributeLookup.hpp"
#include "Builders/BuilderUtils.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("MaterialManager");
const char* const kMaterialName = "Tavro Material";
const char* const kSurfaceName = "Tavro Surface";
// Tried in this order, so "White" wins over "Gray" when both exist without a texture.
const char* const kPlainSurfaceNames[] = {"White", "Gray", "Grey", "Generic", "Plain"};
// Both index scans run from 1 to this value inclusive; attributes with higher indices are not
// considered.
constexpr API_AttributeIndex kLastIndexSearched = 1000;

struct MaterialCache {
    bool found = false;
    API_AttributeIndex index = APIInvalidAttributeIndex;
};

MaterialCache materialCache;

GSErrCode GetByName(API_Attribute& attribute, API_AttrTypeID type, const char* name) {
    attribute = ClearedRecord<API_Attribute>();
    attribute.header.typeID = type;
    CopyToCharField(attribute.header.name, sizeof attribute.header.name, GS::UniString(name), CC_Default);
    return ACAPI_Attribute_Get(&attribute);
}

GSErrCode GetByIndex(API_Attribute& attribute, API_AttrTypeID type, API_AttributeIndex index) {
    attribute = ClearedRecord<API_Attribute>();
    attribute.header.typeID = type;
    attribute.header.index = index;
    return ACAPI_Attribute_Get(&attribute);
}

// The texture name is a C string, so a zero first character means that the surface names no
// texture.
bool HasTexture(const API_MaterialType& surface) {
    return surface.texture.texName[0] != 0;
}

// The first solid fill among the first thousand indices.
bool FindSolidFill(API_AttributeIndex& index) {
    for (API_AttributeIndex i = 1; i <= kLastIndexSearched; ++i) {
        auto fill = ClearedRecord<API_Attribute>();
        if (GetByIndex(fill, API_FilltypeID, i) != NoError || fill.filltype.subType != APIFill_Solid)
            continue;
        Logger::Info(kTag, GS::UniString::Printf("Found solid fill: %s (index %d)", fill.header.name,
                                                 static_cast<int>(i)));
        index = i;
        return true;
    }
    return false;
}

} // namespace

// Both the flag and a valid index are required for a cache hit. The cache is written after a
// successful find or creation, so an error leaves it empty and the next call starts over.
GSErrCode MaterialManager::GetTavroMaterial(API_AttributeIndex& index) {
    if (materialCache.found && materialCache.index != APIInvalidAttributeIndex) {
        index = materialCache.index;
        return NoError;
    }
    // An existing material is taken by name alone. Its fill, surface and priority are neither
    // checked nor changed, so edits made by the user stay.
    if (FindTavroMaterial(index)) {
        Logger::Info(kTag, GS::UniString::Printf("Found existing Tavro Material at index %d",
                                                 static_cast<int>(index)));
    } else {
        Logger::Info(kTag, "Tavro Material not found, creating new material");
        if (const GSErrCode err = CreateTavroMaterial(index); err != NoError)
            return err;
    }
    materialCache.found = true;
    materialCache.index = index;
    return NoError;
}

bool MaterialManager::FindTavroMaterial(API_AttributeIndex& index) {
    auto material = ClearedRecord<API_Attribute>();
    const GSErrCode err = GetByName(material, API_BuildingMaterialID, kMaterialName);
    if (err == NoError) {
        index = material.header.index;
        return true;
    }
    if (!IsNoSuchAttribute(err)) {
        Logger::Warning(kTag,
                        GS::UniString::Printf(
                            "Material existence check failed with error %d, will attempt creation", err));
    }
    return false;
}

GSErrCode MaterialManager::CreateTavroMaterial(API_AttributeIndex& index) {
    API_AttributeIndex solidFill = APIInvalidAttributeIndex;
    if (!FindSolidFill(solidFill)) {
        Logger::Error(kTag, "No valid fill pattern found in project");
        Logger::Error(
            kTag, GS::UniString::Printf("Failed to get reference attributes for material creation (code: %d)",
                                        APIERR_GENERAL));
        return APIERR_GENERAL;
    }
    API_AttributeIndex surface = APIInvalidAttributeIndex;
    if (const GSErrCode err = GetPlainSurface(surface); err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Failed to get plain surface material (code: %d)", err));
        Logger::Error(kTag, GS::UniString::Printf(
                                "Failed to get reference attributes for material creation (code: %d)", err));
        return err;
    }

    auto material = ClearedRecord<API_Attribute>();
    material.header.typeID = API_BuildingMaterialID;
    CopyToCharField(material.header.name, sizeof material.header.name, GS::UniString(kMaterialName),
                    CC_Default);
    API_BuildingMaterialType& record = material.buildingMaterial;
    record.connPriority = 100;
    record.cutFill = solidFill;
    record.cutFillPen = 91;
    record.cutFillBackgroundPen = 0;
    record.cutSurface = surface;
    record.showUncutLines = true;
    const GSErrCode err = ACAPI_Attribute_Create(&material, nullptr);
    if (err == NoError) {
        index = material.header.index;
        Logger::Info(kTag,
                     GS::UniString::Printf("Created Tavro Material at index %d", static_cast<int>(index)));
        return NoError;
    }
    if (err == APIERR_ATTREXIST) {
        Logger::Info(kTag, "Material already exists (created by another call), retrieving index");
        if (FindTavroMaterial(index))
            return NoError;
        Logger::Error(kTag, "Material exists but could not retrieve index");
        return APIERR_GENERAL;
    }
    Logger::Error(kTag, GS::UniString::Printf("Failed to create Tavro Material: error code %d", err));
    return err;
}

GSErrCode MaterialManager::GetPlainSurface(API_AttributeIndex& index) {
    for (const char* name : kPlainSurfaceNames) {
        auto surface = ClearedRecord<API_Attribute>();
        if (GetByName(surface, API_MaterialID, name) == NoError && !HasTexture(surface.material)) {
            index = surface.header.index;
            Logger::Info(kTag, GS::UniString::Printf("Found plain surface material by name: %s (index %d)",
                                                     name, static_cast<int>(index)));
            return NoError;
        }
    }
    for (API_AttributeIndex i = 1; i <= kLastIndexSearched; ++i) {
        auto surface = ClearedRecord<API_Attribute>();
        if (GetByIndex(surface, API_MaterialID, i) == NoError && !HasTexture(surface.material) &&
            surface.material.texture.status == 0) {
            index = i;
            Logger::Info(kTag, GS::UniString::Printf("Found plain surface material: %s (index %d)",
                                                     surface.header.name, static_cast<int>(i)));
            return NoError;
        }
    }
    Logger::Info(kTag, "No plain surface material found, creating Tavro Surface");
    return CreateTavroSurface(index);
}

GSErrCode MaterialManager::CreateTavroSurface(API_AttributeIndex& index) {
    auto surface = ClearedRecord<API_Attribute>();
    surface.header.typeID = API_MaterialID;
    CopyToCharField(surface.header.name, sizeof surface.header.name, GS::UniString(kSurfaceName), CC_Default);
    surface.material.surfaceRGB = API_RGBColor{0.7, 0.7, 0.7};
    surface.material.shading = 2;
    const GSErrCode err = ACAPI_Attribute_Create(&surface, nullptr);
    if (err == NoError) {
        index = surface.header.index;
        Logger::Info(kTag,
                     GS::UniString::Printf("Created Tavro Surface at index %d", static_cast<int>(index)));
        return NoError;
    }
    if (err == APIERR_ATTREXIST) {
        auto existing = ClearedRecord<API_Attribute>();
        if (GetByName(existing, API_MaterialID, kSurfaceName) == NoError) {
            index = existing.header.index;
            Logger::Info(kTag, "Tavro Surface already exists, reusing");
            return NoError;
        }
    }
    Logger::Error(kTag, GS::UniString::Printf("Failed to create Tavro Surface: error %d", err));
    return err;
}

void MaterialManager::InvalidateCache() {
    // Assigning a fresh record clears the flag and the index together, so the next request
    // searches the project again.
    materialCache = MaterialCache();
    Logger::Info(kTag, "Cache invalidated due to project change");
}

} // namespace Tavro::Builders
