#pragma once

#include "ACAPinc.h"
#include "UniString.hpp"

namespace Tavro::Builders {

// The indices of the BIM import settings come from an earlier project or from a page that does
// not know this one: each is checked to name what it maps to before a builder uses it. A check
// that fails logs a WARNING naming the mapping and the index, once in an import; the builder then
// uses what it uses without a mapping.
class MappedAttributes {
public:
    // A new import: its unusable mappings are warned about again.
    static void BeginImport();
    // The index names a composite (isComposite) or else a building material of the project.
    static bool IsUsable(const GS::UniString& mapping, UInt32 index, bool isComposite);
    // The index names a placeable door part of the library.
    static bool IsUsableDoorPart(const GS::UniString& mapping, UInt32 libraryPartIndex);
};

} // namespace Tavro::Builders
