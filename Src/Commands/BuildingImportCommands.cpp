#include "Commands/PlanImportCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"

namespace JSCommands {

GS::Ref<JS::Base> PlanImportCommands::ImportBuildingFromVariantData(GS::Ref<JS::Base>) {
    return JSCommandWrapper::CreateErrorResponse("importBuildingFromVariantData is not available");
}

GS::Ref<JS::Base> PlanImportCommands::ImportZonesFromSpaces(GS::Ref<JS::Base>) {
    return JSCommandWrapper::CreateErrorResponse("importZonesFromSpaces is not available");
}

GS::Ref<JS::Base> PlanImportCommands::ImportBuildingComplete(GS::Ref<JS::Base>) {
    return JSCommandWrapper::CreateErrorResponse("importBuildingComplete is not available");
}

void PlanImportCommands::ResetDeferredBuilding() {}

} // namespace JSCommands
