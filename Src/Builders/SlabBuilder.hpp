#pragma once

#include "Data/GeometryRecords.hpp"

#include "ACAPinc.h"

namespace Tavro::Builders {

// Creates slabs from outlines in millimetres.
class SlabBuilder {
public:
    // A slab on its story (the elevation plays no part); the GUID is written only on success.
    static GSErrCode CreateSlab(const TavroPolygon& outline, double thicknessMm, short floor,
                                double elevation, API_Guid& slabGuid);
};

} // namespace Tavro::Builders
