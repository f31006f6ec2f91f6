#include "Builders/BuildingOrchestrator.hpp"

namespace Tavro::Builders {

GSErrCode BuildingOrchestrator::CreateZonesFromSpaceData(const TavroSpaceData&, GS::UniString&,
                                                         const TavroBuildingData*, const HotlinkedUnitSet*) {
    return APIERR_NOTFOUND;
}

GSErrCode BuildingOrchestrator::ComputeBaseElevation(const TavroSpaceData&, const TavroBuildingData*,
                                                     double&) {
    return APIERR_NOTFOUND;
}

} // namespace Tavro::Builders
