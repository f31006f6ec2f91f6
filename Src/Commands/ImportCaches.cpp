#include "Commands/PlanImportCommands.hpp"

#include "Builders/HotlinkModuleManager.hpp"
#include "Core/Logger.hpp"

namespace JSCommands {

// The two caches are reset one after the other, never locked together.
void PlanImportCommands::InvalidateCaches() {
    ResetReferencePoint();
    ResetDeferredBuilding();
    Tavro::Builders::HotlinkModuleManager::ResetState();
    Logger::Debug("PlanImportCommands", "Reference, building, and hotlink caches invalidated");
}

} // namespace JSCommands
