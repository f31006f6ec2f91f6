#pragma once

#include "Bridge/JSCommandHandler.hpp"

namespace JSCommands {

// What the project offers for mapping imported walls, slabs and doors.
class AttributeQueryCommands {
public:
    // Page command getAvailableElementTypes: {"composites":[...],"buildingMaterials":[...],
    // "doorLibraryParts":[...]} as JSON text; the argument is ignored. What cannot be read is left out.
    static GS::Ref<JS::Base> GetAvailableElementTypes(GS::Ref<JS::Base> argument);
};

} // namespace JSCommands
