#include "Main/HostEntries.hpp"

namespace {

void DestroyPalettes() {
    // TavroPalette::DestroyInstance, then BrowserPalette::DestroyInstance.
}

// The caches that belong to a project, in their reset order.
void ResetProjectCaches() {
    // LayerManager, MaterialManager, PropertySetter, DoorLibraryManager, FurnitureLibraryManager,
    // PlanImportCommands, BIMImportSettings, TavroPalette's stored room.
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
