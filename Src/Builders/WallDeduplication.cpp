#include "Builders/BuildingOrchestrator.hpp"

namespace Tavro::Builders {

std::size_t BuildingOrchestrator::WallSegmentKeyHash::operator()(const WallSegmentKey&) const {
    return 0;
}

GS::Array<BuildingOrchestrator::WallSegment>
BuildingOrchestrator::DeduplicateWallSegments(const GS::Array<WallSegment>& segments, double, Int32&) {
    return segments;
}

} // namespace Tavro::Builders
