#pragma once

#include "ACAPinc.h"
#include "ResourceIds.h"

// Handlers the add-on registers with the host.
GSErrCode MenuCommandHandler(const API_MenuParams* menuParams);
GSErrCode ProjectEventHandler(API_NotifyEventID notifID, Int32 param);
