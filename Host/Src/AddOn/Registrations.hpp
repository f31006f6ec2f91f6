#pragma once

#include "ACAPinc.h"

#include <vector>

// What the loaded add-on registered with the host.
namespace Registrations {

struct Menu {
    short menuResID = 0;
    short promptResID = 0;
    APIMenuCodeID posCode = MenuCode_UserDef;
    GSFlags flags = 0;
    // Null from the registration of the menu until its handler is installed.
    APIMenuCommandProc* handler = nullptr;
};

struct ProjectEventHandler {
    GSFlags events = 0;
    APIProjectEventHandlerProc* handler = nullptr;
};

struct ModelessWindow {
    Int32 referenceID = 0;
    APIPaletteControlCallBackProc* callback = nullptr;
    GSFlags flags = 0;
    API_Guid guid {};
};

struct State {
    std::vector<Menu> menus;
    // Holds the latest handler only, unlike the lists, which grow with each registration.
    APISelectionChangeHandlerProc* selectionHandler = nullptr;
    std::vector<ProjectEventHandler> projectEventHandlers;
    std::vector<ModelessWindow> modelessWindows;
    bool keepInMemory = false;
};

State& Get();
void Reset();

} // namespace Registrations
