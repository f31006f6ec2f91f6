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

void Browser::LoadHTML(const GS::UniString& htmlStr) {
    EnterCall("DG::Browser::LoadHTML");
    BrowserState& browser = BrowserOf(*this);
    browser.url = GS::UniString();
    BrowserPages::Record({HostDriver::BrowserEvent::Html, UTF8(htmlStr), {}});
    browser.page->LoadHTML(htmlStr);
}

bool Browser::ExecuteJS(const GS::UniString& jsCode) {
    EnterCall("DG::Browser::ExecuteJS");
    std::shared_ptr<HostDriver::Page> page = BrowserOf(*this).page; // the script may destroy the palette
    BrowserPages::Record({HostDriver::BrowserEvent::Run, UTF8(jsCode), {}});
    GS::UniString message;
    if (page->Run(jsCode, &message))
        return true;
    BrowserPages::Record({HostDriver::BrowserEvent::Fail, UTF8(jsCode), UTF8(message)});
    return false;
}

bool Browser::RegisterAsynchJSObject(GS::Ref<JS::Object> obj) {
    EnterCall("DG::Browser::RegisterAsynchJSObject");
    if (obj == nullptr)
        return false;
    auto& objects = BrowserOf(*this).objects;
    for (auto& existing : objects) {
        if (existing->GetName() == obj->GetName()) {
            existing = obj;
            return true;
        }
    }
    objects.push_back(obj);
    return true;
}

void Browser::UnregisterJSObject(const GS::UniString& name) {
    EnterCall("DG::Browser::UnregisterJSObject");
    auto& objects = BrowserOf(*this).objects;
    std::erase_if(objects, [&](const GS::Ref<JS::Object>& object) { return object->GetName() == name; });
}

} // namespace DG
