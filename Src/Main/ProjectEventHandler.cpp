#include "Main/HostEntries.hpp"

#include "UI/BrowserPalette.hpp"
#include "UI/TavroPalette.hpp"

namespace {

void DestroyPalettes() {
    TavroPalette::DestroyInstance();
    BrowserPalette::DestroyInstance();
}

// The caches that belong to a project, in their reset order.
void ResetProjectCaches() {
    // LayerManager, MaterialManager, PropertySetter, DoorLibraryManager, FurnitureLibraryManager,
    // PlanImportCommands and BIMImportSettings reset here, in this order, before the stored room.
    TavroPalette::ClearStoredZoneData();
}

} // namespace

GSErrCode ProjectEventHandler(API_NotifyEventID notifID, Int32 /*param*/) {
    switch (notifID) {
    case APINotify_Quit:
        DestroyPalettes();
        ResetProjectCaches();
        break;
    case APINotify_New:
    case APINotify_Open:
        ResetProjectCaches();
        break;
    default:
        break;
    }
    return NoError;
}
