#include "Builders/BuildingOrchestrator.hpp"

namespace Tavro::Builders {

void BuildingOrchestrator::GroupWallsByFloor(const GS::Array<API_Guid>&, WallsByFloor&) {}

GSErrCode BuildingOrchestrator::CreateBuildingDoors(const TavroBuildingData&,
                                                    const GS::HashTable<GS::UniString, short>&,
                                                    const WallsByFloor&, const GS::Array<API_Guid>&,
                                                    const HotlinkedUnitSet&, ElementCounts&) {
    return NoError;
}

GSErrCode BuildingOrchestrator::CreateBuildingFurniture(const TavroBuildingData&,
                                                        const StoryPreparationResult&, short,
                                                        const HotlinkedUnitSet&, ElementCounts&) {
    return NoError;
}

short BuildingOrchestrator::ResolveFurnitureFloor(const FurnitureObject&, const TavroBuildingData&,
                                                  const StoryPreparationResult&) {
    return 0;
}

} // namespace Tavro::Builders
