#pragma once

#include "ACAPinc.h"

namespace Tavro::Builders {

// Finds or creates the add-on's layers for imported walls and furniture, keeping the indices
// found until the next project change.
class LayerManager {
public:
    // Wall types of WallBuilder::CreateWall: 0 no layer of ours (the invalid index), 1 story,
    // 2 unit, 3 facade walls.
    static GSErrCode GetLayerForWallType(Int32 wallType, API_AttributeIndex& index);
    static GSErrCode GetFurnitureLayer(API_AttributeIndex& index);
    static GSErrCode GetOrCreateLayer(const char* name, API_AttributeIndex& index);
    static bool FindLayer(const char* name, API_AttributeIndex& index);
    static GSErrCode CreateLayer(const char* name, API_AttributeIndex& index);
    static void InvalidateCache();
};

} // namespace Tavro::Builders
