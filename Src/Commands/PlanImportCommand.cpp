#include "Commands/PlanImportCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"

namespace JSCommands {

GS::Ref<JS::Base> PlanImportCommands::ImportPlanFromJSON(GS::Ref<JS::Base>) {
    return JSCommandWrapper::CreateErrorResponse("importPlan is not available");
}

void PlanImportCommands::SetCachedReferencePoint(double, double) {}

void PlanImportCommands::ResetReferencePoint() {}

GS::Ref<JS::Base> PlanImportCommands::GetReferencePoint(const rapidjson::Document&, double&, double&) {
    return JSCommandWrapper::CreateErrorResponse("not available");
}

GS::Ref<JS::Base> PlanImportCommands::ExtractPlanTemplateJson(const rapidjson::Document&, GS::UniString&) {
    return JSCommandWrapper::CreateErrorResponse("not available");
}

GS::Ref<JS::Base> PlanImportCommands::FindZoneAtPoint(const API_Coord&, API_Guid&, bool&) {
    return JSCommandWrapper::CreateErrorResponse("not available");
}

bool PlanImportCommands::TryWallGraphFallback(const API_Coord&, short, GS::Array<API_Guid>&) {
    return false;
}

} // namespace JSCommands
