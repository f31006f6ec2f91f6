#include "Main/ProjectCaches.hpp"

#include "Builders/DoorBuilder.hpp"
#include "Builders/DoorLibraryManager.hpp"
#include "Builders/FurnitureLibraryManager.hpp"
#include "Builders/LayerManager.hpp"
#include "Builders/MaterialManager.hpp"
#include "Builders/PropertySetter.hpp"
#include "Builders/ZoneBuilder.hpp"
#include "Commands/PlanImportCommands.hpp"
#include "Data/BIMImportSettings.hpp"
#include "UI/TavroPalette.hpp"

void ResetProjectCaches() {
    Tavro::Builders::LayerManager::InvalidateCache();
    Tavro::Builders::MaterialManager::InvalidateCache();
    Tavro::Builders::PropertySetter::InvalidateCache();
    // Category indices belong to one project too.
    Tavro::Builders::ZoneBuilder::InvalidateCategoryCache();
    // The door part and the door library index resolved in this project.
    Tavro::Builders::DoorLibraryManager::InvalidateCache();
    Tavro::Builders::DoorBuilder::InvalidateCache();
    Tavro::Builders::FurnitureLibraryManager::InvalidateCache();
    // The import caches, then the BIM import settings, before the stored room.
    JSCommands::PlanImportCommands::InvalidateCaches();
    JSCommands::BIMImportSettings::InvalidateSettings();
    TavroPalette::ClearStoredZoneData();
}
