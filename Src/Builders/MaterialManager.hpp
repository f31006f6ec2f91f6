#pragma once

#include "ACAPinc.h"

namespace Tavro::Builders {

// Finds or creates the building material "Tavro Material" that walls and slabs get where no
// mapping applies, with a plain surface for it; keeps its index until the next project change.
class MaterialManager {
public:
    static GSErrCode GetTavroMaterial(API_AttributeIndex& index);
    static bool FindTavroMaterial(API_AttributeIndex& index);
    static GSErrCode CreateTavroMaterial(API_AttributeIndex& index);
    static GSErrCode GetPlainSurface(API_AttributeIndex& index);
    static GSErrCode CreateTavroSurface(API_AttributeIndex& index);
    static void InvalidateCache();
};

} // namespace Tavro::Builders
