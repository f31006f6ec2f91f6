#pragma once

// The host's add-on interface.

#include "API/APIElementHeader.h"
#include "API/APIErrorCodes.h"
#include "API/APIPreferences.h"
#include "API/APISelection.h"
#include "API/APIServerInfo.h"
#include "API/APITypes.h"
#include "API/APIUserInput.h"
#include "Array.hpp"
#include "GSException.hpp"
#include "GSMemory.hpp"
#include "RS.hpp"
#include "Ref.hpp"
#include "UniString.hpp"

// Entry points the add-on defines and the development kit's library hands to the host.
API_AddonType CheckEnvironment(API_EnvirParams* envir);
GSErrCode RegisterInterface();
GSErrCode Initialize();
GSErrCode FreeData();

GSResModule ACAPI_GetOwnResModule();

GSErrCode ACAPI_MenuItem_RegisterMenu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags);
GSErrCode ACAPI_MenuItem_InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);
GSErrCode ACAPI_Notification_CatchSelectionChange(APISelectionChangeHandlerProc* handlerProc);
GSErrCode ACAPI_ProjectOperation_CatchProjectEvent(GSFlags eventTypes, APIProjectEventHandlerProc* handlerProc);
GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIPaletteControlCallBackProc* callBackProc, GSFlags controlFlags,
                                       const API_Guid& paletteGuid);
GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceID);
GSErrCode ACAPI_KeepInMemory(bool keepIt);

// Writes a line to the report window, formatted printf-style; with withDial an alert is shown too.
void ACAPI_WriteReport(const char* format, bool withDial, ...);

// The host's release.
GSErrCode ACAPI_GetReleaseNumber(API_ServerApplicationInfo* serverApplicationInfo);

// The model.
GSErrCode ACAPI_Element_GetHeader(API_Elem_Head* elementHead, UInt32 mask = 0);
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* selectionInfo, GS::Array<API_Neig>* selNeigs, bool onlyEditable,
                              bool ignorePartialSelection = false, API_SelRelativePosID relativePos = API_InsidePartially);
GSErrCode ACAPI_ProjectSetting_GetPreferences(void* data, API_PrefsTypeID prefsType);

// Asks the user to click a point; APIERR_CANCEL when the user cancels.
GSErrCode ACAPI_UserInput_GetPoint(API_GetPointType* pointInfo, RubberLineInfoProc* rubberLineInfoProc = nullptr,
                                   Get3DComponentProc* get3DComponentProc = nullptr);
