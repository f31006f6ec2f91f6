#include "HostDriver.hpp"

#include "AddOn/OwnLocation.hpp"
#include "AddOn/Registrations.hpp"
#include "AddOn/ReportWindow.hpp"
#include "Core/HostCalls.hpp"
#include "DG/BrowserPages.hpp"
#include "Memory/MemoryLedger.hpp"
#include "Model/LibraryManagerState.hpp"
#include "ModelDriver.hpp"
#include "Windows/WinHttpLedger.hpp"
#include "Windows/WindowsCalls.hpp"
#include "Windows/WindowsSettings.hpp"

namespace HostDriver {

void ResetHost() {
    Registrations::Reset();
    ReportWindow::Reset();
    HostCalls::Reset();
    OwnLocation::Reset();
    LibraryManagerState::Reset();
    ResetModel();
    BrowserPages::Reset();
    WindowsCalls::Reset();
    WindowsSettings::Reset();
    WinHttpLedger::Reset();
}

std::vector<ReportLine> ReportLines() {
    std::vector<ReportLine> lines;
    for (const auto& line : ReportWindow::Lines())
        lines.push_back({line.text, line.alert});
    return lines;
}

void OnReport(std::function<void(const ReportLine&)> listener) {
    // An empty listener has to become no listener here. Wrapped in the lambda below it would look
    // like a real one, and the next report line would throw std::bad_function_call.
    if (!listener) {
        ReportWindow::SetListener(nullptr);
        return;
    }
    ReportWindow::SetListener([listener](const ReportWindow::Line& line) {
        listener({line.text, line.alert});
    });
}

void FailNthCall(const std::string& name, int nth, GSErrCode code) {
    HostCalls::FailNth(name, nth, code);
}
int CallCount(const std::string& name) {
    return HostCalls::Count(name);
}
std::vector<std::string> CallLog() {
    return HostCalls::Log();
}
std::size_t LiveMemoryBlocks() {
    return HostMemory::LiveBlockCount();
}

std::vector<MenuInfo> Menus() {
    std::vector<MenuInfo> menus;
    for (const auto& m : Registrations::Get().menus) {
        MenuInfo info{m.menuResID, m.promptResID, m.posCode, m.flags, m.handler != nullptr, {}, {}};
        GSResModule module = ACAPI_GetOwnResModule();
        RSGetIndString(&info.title, m.menuResID, 1, module);
        GS::UniString item;
        // String 1 is the title, so the items start at 2, and the first index that cannot be read
        // ends the list. With three strings, i = 2 and 3 are added and i = 4 stops the loop.
        for (Int32 i = 2; RSGetIndString(&item, m.menuResID, i, module); ++i)
            info.items.push_back(item);
        menus.push_back(info);
    }
    return menus;
}

bool HasSelectionHandler() {
    return Registrations::Get().selectionHandler != nullptr;
}

std::vector<GSFlags> ProjectEventRegistrations() {
    std::vector<GSFlags> events;
    for (const auto& h : Registrations::Get().projectEventHandlers)
        events.push_back(h.events);
    return events;
}

std::vector<ModelessInfo> ModelessWindows() {
    std::vector<ModelessInfo> windows;
    for (const auto& w : Registrations::Get().modelessWindows)
        windows.push_back({w.referenceID, w.flags, w.guid});
    return windows;
}

bool KeptInMemory() {
    return Registrations::Get().keepInMemory;
}

// The first menu with this resource ID and a handler answers; an entry without a handler is passed
// over. The handler's own code is returned unchanged, so APIERR_BADPARS can also come from the
// handler.
GSErrCode RunMenuCommand(short menuResID, Int32 itemIndex) {
    for (const auto& m : Registrations::Get().menus) {
        if (m.handler != nullptr && m.menuResID == menuResID) {
            API_MenuParams params;
            params.menuItemRef.menuResID = menuResID;
            params.menuItemRef.itemIndex = itemIndex;
            return m.handler(&params);
        }
    }
    return APIERR_BADPARS;
}

bool FireProjectEvent(API_NotifyEventID event) {
    bool delivered = false;
    // Because the loop runs over a copy, a handler added during the event is first called for the
    // next one.
    auto handlers = Registrations::Get().projectEventHandlers; // a handler may register more
    for (const auto& h : handlers) {
        // `events` is a bit mask, so one registration can cover several events: a mask of 6 gets
        // events 2 and 4 but not 1.
        if ((h.events & static_cast<GSFlags>(event)) != 0 && h.handler != nullptr) {
            h.handler(event, 0);
            delivered = true;
        }
    }
    return delivered;
}

GSErrCode FireSelectionChange() {
    auto handler = Registrations::Get().selectionHandler;
    if (handler == nullptr)
        return APIERR_GENERAL;
    API_Neig neig {};
    return handler(&neig);
}

GSErrCode SendPaletteMessage(Int32 referenceID, API_PaletteMessageID message, GS::IntPtr param) {
    // The callback's result is returned straight from the loop, so the list is not read again
    // after a callback that may have changed the registrations.
    for (const auto& w : Registrations::Get().modelessWindows)
        if (w.referenceID == referenceID && w.callback != nullptr)
            return w.callback(referenceID, message, param);
    return APIERR_BADPARS;
}

} // namespace HostDriver
