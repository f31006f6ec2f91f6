#pragma once

#include "API/APITypes.h"
#include "RS.hpp"

namespace IO {
class Location;
}

// Entry points the add-on defines and the development kit's library hands to the host.
API_AddonType CheckEnvironment(API_EnvirParams* envir);
GSErrCode RegisterInterface();
GSErrCode Initialize();
GSErrCode FreeData();

GSResModule ACAPI_GetOwnResModule();
// The add-on file's location (its .apx); the caller's Location object is filled.
GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc);
// The add-on's identity for the host's object-style calls.
API_Token ACAPI_GetToken();

GSErrCode ACAPI_MenuItem_RegisterMenu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode,
                                      GSFlags menuFlags);
GSErrCode ACAPI_MenuItem_InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);
GSErrCode ACAPI_Notification_CatchSelectionChange(APISelectionChangeHandlerProc* handlerProc);
GSErrCode ACAPI_ProjectOperation_CatchProjectEvent(GSFlags eventTypes,
                                                   APIProjectEventHandlerProc* handlerProc);
GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIPaletteControlCallBackProc* callBackProc,
                                       GSFlags controlFlags, const API_Guid& paletteGuid = APINULLGuid);
GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceID);
GSErrCode ACAPI_KeepInMemory(bool keepIt);

// Writes a line to the report window, formatted printf-style; with withDial an alert is shown too.
void ACAPI_WriteReport(const char* format, bool withDial, ...);
