#pragma once

#include "ACAPinc.h"

namespace Tavro::Builders {

// Sets the built-in "Position" property of facade walls to "Exterior". Keeps the property's
// definition once found, until the next project change.
class PropertySetter {
public:
    static GSErrCode SetPositionToExterior(const API_Guid& element);
    // Finds the "Position" definition among the element's built-in properties, once.
    static GSErrCode FindPositionProperty(const API_Guid& element);
    static void InvalidateCache();
};

} // namespace Tavro::Builders
