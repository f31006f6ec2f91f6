#include "Builders/BuildingOrchestrator.hpp"

namespace Tavro::Builders {

GSErrCode BuildingOrchestrator::CreateWallsFromSegments(const GS::Array<WallSegment>&, GS::Array<API_Guid>&,
                                                        GS::Array<WallSlabPair>&, ElementCounts&) {
    return NoError;
}

void BuildingOrchestrator::MergeCreatedWalls(const GS::Array<API_Guid>&) {}

GSErrCode BuildingOrchestrator::ApplySEOTrimming(const GS::Array<WallSlabPair>&,
                                                 const GS::HashTable<short, API_Guid>&) {
    return NoError;
}

} // namespace Tavro::Builders
