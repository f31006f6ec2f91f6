#pragma once

#include "ACAPinc.h"

// Handlers the add-on registers with the host.
GSErrCode MenuCommandHandler(const API_MenuParams* menuParams);
GSErrCode ProjectEventHandler(API_NotifyEventID notifID, Int32 param);

namespace AddOnResources {
constexpr short NameStringList = 32000;
constexpr short MenuStringList = 32505;
constexpr Int32 MenuItemLaunch = 1;
} // namespace AddOnResources
