/*
 * Resets the project caches whenever a project is created or opened and when the host quits; only
 * quitting also destroys both palettes, before the caches are emptied.
 */
#include "Main/HostEntries.hpp"

#include "Main/ProjectCaches.hpp"
#include "UI/BrowserPalette.hpp"
#include "UI/TavroPalette.hpp"

namespace {

void DestroyPalettes() {
    TavroPalette::DestroyInstance();
    BrowserPalette::DestroyInstance();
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
