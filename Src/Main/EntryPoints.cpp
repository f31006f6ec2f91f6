/*
 * Holds the functions that tie the add-on to the host: it names itself and its menu, then installs
 * its menu, selection, project and palette handlers, and shuts the logger down when it is freed.
 */
#include "Main/HostEntries.hpp"

#include "Core/SentryLogger.hpp"
#include "UI/BrowserPalette.hpp"
#include "UI/TavroPalette.hpp"

API_AddonType CheckEnvironment(API_EnvirParams* envir) {
    GSResModule module = ACAPI_GetOwnResModule();
    RSGetIndString_ParamAdapter(&envir->addOnInfo.name, ID_ADDON_INFO, ID_ADDON_INFO_NAME, module);
    RSGetIndString_ParamAdapter(&envir->addOnInfo.description, ID_ADDON_INFO, ID_ADDON_INFO_DESCRIPTION, module);
    return APIAddon_Preload;
}

GSErrCode RegisterInterface() {
    return ACAPI_MenuItem_RegisterMenu(ID_ADDON_MENU, 0, MenuCode_UserDef, 0);
}

GSErrCode Initialize() {
    GSErrCode err = ACAPI_MenuItem_InstallMenuHandler(ID_ADDON_MENU, MenuCommandHandler);
    if (err == NoError)
        err = ACAPI_Notification_CatchSelectionChange(BrowserPalette::SelectionChangeHandler);
    // Each step runs only while err is still NoError, so the first failure skips the remaining
    // registrations and is the code returned to the host.
    for (API_NotifyEventID event : {APINotify_Quit, APINotify_New, APINotify_Open}) {
        if (err == NoError)
            err = ACAPI_ProjectOperation_CatchProjectEvent(event, ProjectEventHandler);
    }
    if (err == NoError)
        err = BrowserPalette::RegisterPaletteControlCallBack();
    if (err == NoError)
        err = TavroPalette::RegisterPaletteControlCallBack();
    return err;
}

GSErrCode FreeData() {
    SentryLogger::Shutdown();
    return NoError;
}
