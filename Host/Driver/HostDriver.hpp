#pragma once

#include "ACAPinc.h"

#include <functional>
#include <string>
#include <vector>

// What tests and the host program use to act as the host and the user.
namespace HostDriver {

// Forgets registrations, report lines, recorded calls and pending faults, and starts a new model
// (ResetModel), forgets the browser events and the page factory, the shell and sleep records, and
// the settings and records of the Windows stand-in (WindowsDriver.hpp). Palettes the add-on still
// holds stay, and so does the loaded add-on's own file; a plan is open again.
void ResetHost();

// The report window.
struct ReportLine {
    std::string text;
    bool alert = false;
};
std::vector<ReportLine> ReportLines();
void OnReport(std::function<void(const ReportLine&)> listener);

// Host calls: the k-th next call of `name` (1 = the next one) fails with `code`.
void FailNthCall(const std::string& name, int nth, GSErrCode code);
int CallCount(const std::string& name);
std::vector<std::string> CallLog();

// Memory-manager blocks still allocated.
std::size_t LiveMemoryBlocks();

// What the add-on registered.
struct MenuInfo {
    short menuResID = 0;
    short promptResID = 0;
    Int32 posCode = 0;
    GSFlags flags = 0;
    bool hasHandler = false;
    GS::UniString title;              // item 1 of the menu's string list
    std::vector<GS::UniString> items; // the items after it
};
std::vector<MenuInfo> Menus();
bool HasSelectionHandler();
std::vector<GSFlags> ProjectEventRegistrations();
struct ModelessInfo {
    Int32 referenceID = 0;
    GSFlags flags = 0;
    API_Guid guid {};
};
std::vector<ModelessInfo> ModelessWindows();
bool KeptInMemory();

// The user and the host acting on the add-on.
GSErrCode RunMenuCommand(short menuResID, Int32 itemIndex);
// Calls every handler registered for the event; false when none is.
bool FireProjectEvent(API_NotifyEventID event);
GSErrCode FireSelectionChange();
// Sends a message to the palette-control callback registered under referenceID.
GSErrCode SendPaletteMessage(Int32 referenceID, API_PaletteMessageID message, GS::IntPtr param);

} // namespace HostDriver
