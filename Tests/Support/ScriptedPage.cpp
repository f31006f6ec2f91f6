/*
 * Records scripts and reads back browser activity for tests. ScriptsRun and AddressesLoaded filter
 * the host driver's event log by kind, independently of what a ScriptedPage itself has stored.
 */
#include "ScriptedPage.hpp"

namespace TavroTest {

bool ScriptedPage::Run(const GS::UniString& script, GS::UniString* message) {
    std::string text = script.ToCStr(0, MaxUSize, CC_UTF8).Get();
    // Recorded before the failure check, so failing scripts are remembered too.
    scripts.push_back(text);
    if (failure.empty())
        return true;
    *message = GS::UniString(failure.c_str(), CC_UTF8);
    return false;
}

void ShowPageInEveryBrowser(const std::shared_ptr<ScriptedPage>& page) {
    // The factory holds a shared reference and returns the same page each time, so scripts from
    // several browsers collect in one object.
    HostDriver::SetPageFactory([page] { return page; });
}

namespace {

std::vector<std::string> EventTexts(HostDriver::BrowserEvent::Kind kind) {
    std::vector<std::string> texts;
    for (const auto& event : HostDriver::BrowserEvents())
        if (event.kind == kind)
            texts.push_back(event.text);
    return texts;
}

} // namespace

std::vector<std::string> ScriptsRun() {
    return EventTexts(HostDriver::BrowserEvent::Run);
}
std::vector<std::string> AddressesLoaded() {
    return EventTexts(HostDriver::BrowserEvent::Load);
}

} // namespace TavroTest
