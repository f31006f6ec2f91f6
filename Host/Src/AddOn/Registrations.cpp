/*
 * Stores what the add-on registers in one shared State. Each call first passes through
 * HostCalls::Enter, and a failure planned there returns before anything is stored. Menus take two
 * steps: RegisterMenu adds the entry, then InstallMenuHandler finds it by its resource ID and
 * fills in the handler.
 */
#include "Registrations.hpp"

#include "Core/HostCalls.hpp"

#include <algorithm>

namespace Registrations {

State& Get() {
    // Never deleted, so it can still be used while other statics are destroyed at exit.
    static State* state = new State();
    return *state;
}

// Assigns into the same object: references from Get stay valid, but references to list elements do
// not.
void Reset() { Get() = State(); }

} // namespace Registrations

using Registrations::Get;

GSErrCode ACAPI_MenuItem_RegisterMenu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_MenuItem_RegisterMenu"))
        return err;
    Get().menus.push_back({menuStrResID, promptStrResID, menuPosCode, menuFlags, nullptr});
    return NoError;
}

GSErrCode ACAPI_MenuItem_InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_MenuItem_InstallMenuHandler"))
        return err;
    auto& menus = Get().menus;
    // Takes the first match, so if an ID was registered twice the later entry keeps its null
    // handler.
    auto it = std::find_if(menus.begin(), menus.end(), [&](const auto& m) { return m.menuResID == menuStrResID; });
    if (it == menus.end())
        return APIERR_BADPARS; // the menu was not registered
    it->handler = handlerProc;
    return NoError;
}

GSErrCode ACAPI_Notification_CatchSelectionChange(APISelectionChangeHandlerProc* handlerProc) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_Notification_CatchSelectionChange"))
        return err;
    // There is a single slot: a new handler replaces the earlier one, and null empties it.
    Get().selectionHandler = handlerProc;
    return NoError;
}

GSErrCode ACAPI_ProjectOperation_CatchProjectEvent(GSFlags eventTypes, APIProjectEventHandlerProc* handlerProc) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_ProjectOperation_CatchProjectEvent"))
        return err;
    // Adds to the list, so each handler keeps its own event mask and earlier ones stay.
    Get().projectEventHandlers.push_back({eventTypes, handlerProc});
    return NoError;
}

GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIPaletteControlCallBackProc* callBackProc, GSFlags controlFlags,
                                       const API_Guid& paletteGuid) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_RegisterModelessWindow"))
        return err;
    Get().modelessWindows.push_back({referenceID, callBackProc, controlFlags, paletteGuid});
    return NoError;
}

GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceID) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_UnregisterModelessWindow"))
        return err;
    auto& windows = Get().modelessWindows;
    // Removes every window with this ID; an unknown ID removes nothing and still gives NoError.
    windows.erase(std::remove_if(windows.begin(), windows.end(), [&](const auto& w) { return w.referenceID == referenceID; }),
                  windows.end());
    return NoError;
}

GSErrCode ACAPI_KeepInMemory(bool keepIt) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_KeepInMemory"))
        return err;
    Get().keepInMemory = keepIt;
    return NoError;
}
