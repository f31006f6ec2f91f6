#include "Builders/LayerManager.hpp"

#include "Builders/AttributeLookup.hpp"
#include "Builders/BuilderUtils.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

#include <cstring>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("LayerManager");

constexpr Int32 kIntersectionGroup = 100;

// The order is fixed: wall types 1 to 3 read entries 0 to 2, furniture reads entry 3, and
// layerCache uses the same positions.
const char* const kLayerNames[] = {"Tavro Story Walls", "Tavro Unit Walls", "Tavro Facade Walls",
                                   "Tavro Furniture"};

struct LayerCacheEntry {
    bool found = false;
    API_AttributeIndex index = APIInvalidAttributeIndex;
};

LayerCacheEntry layerCache[4];

// A name outside kLayerNames gives nullptr. Such a layer can still be found or created, but it is
// looked up in the project on each request.
LayerCacheEntry* CacheEntryOf(const char* name) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::strcmp(name, kLayerNames[i]) == 0)
            return &layerCache[i];
    }
    return nullptr;
}

void Remember(const char* name, API_AttributeIndex index) {
    if (LayerCacheEntry* entry = CacheEntryOf(name)) {
        entry->found = true;
        entry->index = index;
    }
}

void SetLayerName(API_Attribute& attribute, const char* name) {
    attribute.header.typeID = API_LayerID;
    CopyToCharField(attribute.header.name, sizeof attribute.header.name, GS::UniString(name), CC_Default);
}

// Writes the intersection group back when it differs; the code of the modification, or 0.
GSErrCode EnsureIntersectionGroup(API_Attribute& attribute) {
    // Leaving a matching layer alone avoids an attribute change each time an existing layer is
    // found.
    if (attribute.layer.conClassId == kIntersectionGroup)
        return NoError;
    attribute.layer.conClassId = kIntersectionGroup;
    return ACAPI_Attribute_Modify(&attribute, nullptr);
}

} // namespace

GSErrCode LayerManager::GetLayerForWallType(Int32 wallType, API_AttributeIndex& index) {
    switch (wallType) {
    case 0:
        index = APIInvalidAttributeIndex;
        return NoError;
    case 1:
    case 2:
    case 3:
        // Wall type 1 reads entry 0, "Tavro Story Walls", and type 3 reads entry 2, "Tavro Facade
        // Walls".
        return GetOrCreateLayer(kLayerNames[wallType - 1], index);
    default:
        Logger::Error(kTag, "Unknown wall type");
        return APIERR_GENERAL;
    }
}

GSErrCode LayerManager::GetFurnitureLayer(API_AttributeIndex& index) {
    return GetOrCreateLayer(kLayerNames[3], index);
}

GSErrCode LayerManager::GetOrCreateLayer(const char* name, API_AttributeIndex& index) {
    if (const LayerCacheEntry* entry = CacheEntryOf(name);
        entry != nullptr && entry->found && entry->index != APIInvalidAttributeIndex) {
        index = entry->index;
        return NoError;
    }
    if (FindLayer(name, index)) {
        Logger::Info(kTag, GS::UniString::Printf("Found existing layer '%s' at index %d", name,
                                                 static_cast<int>(index)));
        Remember(name, index);
        return NoError;
    }
    Logger::Info(kTag, GS::UniString::Printf("Layer '%s' not found, creating new layer", name));
    // Only a successful creation is remembered, so a failure is tried again on the next request.
    const GSErrCode err = CreateLayer(name, index);
    if (err == NoError)
        Remember(name, index);
    return err;
}

bool LayerManager::FindLayer(const char* name, API_AttributeIndex& index) {
    auto attribute = ClearedRecord<API_Attribute>();
    SetLayerName(attribute, name);
    const GSErrCode err = ACAPI_Attribute_Get(&attribute);
    if (IsNoSuchAttribute(err))
        return false;
    if (err != NoError) {
        Logger::Warning(kTag, GS::UniString::Printf(
                                  "Layer existence check failed with error %d, will attempt creation", err));
        return false;
    }
    if (const GSErrCode modifyErr = EnsureIntersectionGroup(attribute); modifyErr != NoError) {
        Logger::Warning(kTag,
                        GS::UniString::Printf("Failed to update intersection group for layer '%s': error %d",
                                              name, modifyErr));
    }
    index = attribute.header.index;
    return true;
}

GSErrCode LayerManager::CreateLayer(const char* name, API_AttributeIndex& index) {
    auto attribute = ClearedRecord<API_Attribute>();
    SetLayerName(attribute, name);
    const GSErrCode err = ACAPI_Attribute_Create(&attribute, nullptr);
    if (err == NoError) {
        index = attribute.header.index;
        auto created = ClearedRecord<API_Attribute>();
        created.header.typeID = API_LayerID;
        created.header.index = index;
        if (ACAPI_Attribute_Get(&created) == NoError) {
            if (const GSErrCode modifyErr = EnsureIntersectionGroup(created); modifyErr != NoError) {
                Logger::Warning(kTag, GS::UniString::Printf(
                                          "Failed to set intersection group for new layer '%s': error %d",
                                          name, modifyErr));
            }
        }
        Logger::Info(kTag,
                     GS::UniString::Printf("Created layer '%s' at index %d", name, static_cast<int>(index)));
        return NoError;
    }
    if (err == APIERR_ATTREXIST) {
        Logger::Info(kTag, "Layer already exists (created by another call), retrieving index");
        if (FindLayer(name, index))
            return NoError;
        Logger::Error(kTag, "Layer exists but could not retrieve index");
        return APIERR_GENERAL;
    }
    Logger::Error(kTag, GS::UniString::Printf("Failed to create layer '%s': error code %d", name, err));
    return err;
}

void LayerManager::InvalidateCache() {
    for (LayerCacheEntry& entry : layerCache)
        entry = LayerCacheEntry();
    Logger::Info(kTag, "Cache invalidated due to project change");
}

} // namespace Tavro::Builders
