#include "Builders/BuildingOrchestrator.hpp"

namespace Tavro::Builders {

GSErrCode BuildingOrchestrator::CreateBuildingFromVariantData(const TavroBuildingData&, GS::UniString&,
                                                              const StoryPreparationResult*,
                                                              const TavroSpaceData*, HotlinkedUnitSet*) {
    return APIERR_NOTFOUND;
}

GS::UniString BuildingOrchestrator::BuildImportSummary(const TavroBuildingData&,
                                                       const StoryPreparationResult&,
                                                       const GS::Array<double>&, const ImportCounts&) {
    return {};
}

} // namespace Tavro::Builders
