#include "Builders/BuildingOrchestrator.hpp"

namespace Tavro::Builders {

GSErrCode BuildingOrchestrator::PrepareBuildingStories(const TavroBuildingData&, StoryPreparationResult&) {
    return APIERR_NOTFOUND;
}

GSErrCode BuildingOrchestrator::CreateRequiredStories(const TavroBuildingData&, Int32&, short,
                                                      ElevationToFloorMap&, Int32&) {
    return APIERR_NOTFOUND;
}

ElevationToFloorMap BuildingOrchestrator::BuildElevationToFloorMap(const TavroBuildingData&) {
    return {};
}

GS::Array<double> BuildingOrchestrator::GetSortedElevations(const ElevationToFloorMap&) {
    return {};
}

Int32 BuildingOrchestrator::AdjustStoryElevations(const GS::HashTable<short, double>&, short, short,
                                                  const GS::UniString&) {
    return 0;
}

GSErrCode BuildingOrchestrator::SetStoryElevation(short, double) {
    return APIERR_NOTFOUND;
}

GSErrCode BuildingOrchestrator::GetStoryElevation(short, double&) {
    return APIERR_NOTFOUND;
}

} // namespace Tavro::Builders
