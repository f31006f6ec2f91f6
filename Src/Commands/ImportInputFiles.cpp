#include "Commands/PlanImportCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"

namespace JSCommands {

void PlanImportCommands::ExtractFilesFromArray(const rapidjson::Value&, GS::UniString&, GS::UniString&,
                                               GS::UniString&, GS::UniString&) {}

GS::Ref<JS::Base> PlanImportCommands::ValidateFilePresence(const GS::UniString&, GS::UniString&,
                                                           const GS::UniString&) {
    return JSCommandWrapper::CreateErrorResponse("not available");
}

bool PlanImportCommands::ParseBuildingArray(const rapidjson::Value&, TavroBuildingData&, GS::UniString&) {
    return false;
}

const TavroBuildingData* PlanImportCommands::ParseStoriesForElevationMapping(const GS::UniString&,
                                                                             TavroBuildingData&) {
    return nullptr;
}

} // namespace JSCommands
