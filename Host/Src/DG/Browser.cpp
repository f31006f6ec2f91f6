/*
 * Carries out the calls of browser items on the BrowserState that the panel keeps for the item.
 * Calls that act pass EnterCall first, so an injected fault throws before anything is recorded or
 * stored. The state is looked up afresh in each call, and a vanished panel or an item of another
 * kind ends in an exception. Loads and scripts are recorded through BrowserPages before the page
 * receives them.
 */
#include "DGBrowser.hpp"

#include "BrowserPages.hpp"
#include "PanelState.hpp"

namespace DG {

namespace {

BrowserState& BrowserOf(const Item& item) {
    if (item.GetPanel() == nullptr)
        throw GS::NullPointerException(GS::UniString("The browser's panel no longer exists."));
    ItemState* state = PanelAccess::State(*item.GetPanel()).FindItem(item.GetId());
    if (state == nullptr || state->browser == nullptr)
        throw GS::IllegalArgumentException(GS::UniString("The item is not a browser."));
    return *state->browser;
}

std::string UTF8(const GS::UniString& text) {
    const GS::UniString::CStr utf8 = text.ToCStr(0, MaxUSize, CC_UTF8);
    return std::string(utf8.Get(), utf8.GetLength());
}

} // namespace

void Browser::LoadURL(const GS::UniString& url) {
    EnterCall("DG::Browser::LoadURL");
    BrowserState& browser = BrowserOf(*this);
    browser.url = url;
    // The listener runs inside Record, before the page loads; the address is already stored by
    // then, so GetURL gives it the new one.
    BrowserPages::Record({HostDriver::BrowserEvent::Load, UTF8(url), {}});
    browser.page->Load(url);
}

GS::UniString Browser::GetURL() const {
    return BrowserOf(*this).url;
}

void Browser::ExecuteJS(const GS::UniString& script) {
    EnterCall("DG::Browser::ExecuteJS");
    std::shared_ptr<HostDriver::Page> page = BrowserOf(*this).page; // the script may destroy the palette
    BrowserPages::Record({HostDriver::BrowserEvent::Run, UTF8(script), {}});
    GS::UniString message;
    if (!page->Run(script, &message)) {
        BrowserPages::Record({HostDriver::BrowserEvent::Fail, UTF8(script), UTF8(message)});
        throw GS::GSException(message);
    }
}

bool Browser::RegisterAsynchJSObject(JS::Object* object) {
    GS::Ref<JS::Object> owned(object); // the browser owns it from here on, also when the call fails
    EnterCall("DG::Browser::RegisterAsynchJSObject");
    if (object == nullptr)
        return false;
    auto& objects = BrowserOf(*this).objects;
    for (auto& existing : objects) {
        // Names stay unique: a second object of the same name takes over the first one's place in
        // the list.
        if (existing->GetName() == object->GetName()) {
            existing = owned;
            return true;
        }
    }
    objects.push_back(owned);
    return true;
}

} // namespace DG
