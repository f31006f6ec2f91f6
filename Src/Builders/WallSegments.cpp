#include "Builders/BuildingOrchestrator.hpp"

namespace Tavro::Builders {

void BuildingOrchestrator::CollectStoryWallSegments(const TavroBuildingData&, const StoryPreparationResult&,
                                                    GS::Array<WallSegment>&) {}

void BuildingOrchestrator::CollectUnitWallSegments(const TavroBuildingData&,
                                                   const GS::HashTable<GS::UniString, double>&,
                                                   const GS::HashTable<GS::UniString, short>&,
                                                   GS::Array<WallSegment>&, const HotlinkedUnitSet*) {}

void BuildingOrchestrator::CollectFacadeWallSegments(const TavroBuildingData&, const StoryPreparationResult&,
                                                     GS::Array<WallSegment>&) {}

} // namespace Tavro::Builders
