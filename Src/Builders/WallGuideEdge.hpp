#pragma once

#include "Data/GeometryRecords.hpp"

namespace Tavro::Builders {

// Whether an edge of the guides joins two of their vertices: exactly two indices, both in range.
inline bool IsWallGuideEdge(const WallGuides& guides, const GS::Array<int>& edge) {
    const USize vertexCount = guides.vertices.GetSize();
    return edge.GetSize() == 2 && edge[0] >= 0 && edge[1] >= 0 && static_cast<USize>(edge[0]) < vertexCount &&
           static_cast<USize>(edge[1]) < vertexCount;
}

} // namespace Tavro::Builders
