#include "Main/HostEntries.hpp"

#include "Core/SentryLogger.hpp"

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
    // The browser palette's selection-change handler registers here.
    for (API_NotifyEventID event : {APINotify_Quit, APINotify_New, APINotify_Open}) {
        if (err == NoError)
            err = ACAPI_ProjectOperation_CatchProjectEvent(event, ProjectEventHandler);
    }
    // The browser palette's and then the native palette's modeless-window registrations follow.
    return err;
}

GSErrCode FreeData() {
    SentryLogger::Shutdown();
    return NoError;
}
