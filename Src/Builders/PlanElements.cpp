#include "Builders/BuildingOrchestrator.hpp"

namespace Tavro::Builders {

GSErrCode BuildingOrchestrator::CreatePlanElements(const PlanTemplate&, const GS::Array<API_Guid>&,
                                                   const API_Guid&, GS::UniString&) {
    return APIERR_NOTFOUND;
}

} // namespace Tavro::Builders
