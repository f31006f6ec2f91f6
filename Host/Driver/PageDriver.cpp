#include "PageDriver.hpp"

#include "DG/BrowserPages.hpp"
#include "DG/PanelState.hpp"

#include <algorithm>

namespace HostDriver {

Page::~Page() = default;
void Page::Load(const GS::UniString&) {}
void Page::LoadHTML(const GS::UniString&) {}

bool EmptyPage::Run(const GS::UniString& script, GS::UniString* message) {
    // The script's first name is what a page without functions does not know.
    std::u16string name;
    for (char16_t c : script.Units()) {
        // A digit counts only after the first character, as in JavaScript names. The script
        // "foo1(2)" gives the name foo1 and a ReferenceError, while "(x)" gives no name and so a
        // SyntaxError.
        bool namePart = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' ||
                        (!name.empty() && c >= u'0' && c <= u'9');
        if (!namePart)
            break;
        name.push_back(c);
    }
    if (message != nullptr) {
        *message = name.empty() ? GS::UniString("SyntaxError: Unexpected token")
                                : GS::UniString("ReferenceError: ") + GS::UniString(name) +
                                      GS::UniString(" is not defined");
    }
    return false;
}

void SetPageFactory(PageFactory factory) {
    BrowserPages::SetFactory(std::move(factory));
}

std::vector<BrowserEvent> BrowserEvents() {
    return BrowserPages::Events();
}
void OnBrowserEvent(std::function<void(const BrowserEvent&)> listener) {
    BrowserPages::SetListener(std::move(listener));
}

namespace {

// Searches the panels from the back of the list, so the last one with a browser wins; within a
// panel the first browser item is taken. The panel's item keeps ownership, so the pointer must not
// outlive the panel.
DG::BrowserState* NewestBrowser() {
    auto& panels = DG::LivePanels();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        for (auto& item : (*it)->items)
            if (item.browser != nullptr)
                return item.browser.get();
    return nullptr;
}

// Accepts a null browser, so callers can pass NewestBrowser's result unchecked, and returns a null
// reference when nothing matches.
GS::Ref<JS::Object> FindObject(DG::BrowserState* browser, const std::string& objectName) {
    if (browser != nullptr)
        for (const auto& object : browser->objects)
            if (object->GetName() == GS::UniString(objectName.c_str(), CC_UTF8))
                return object;
    return GS::Ref<JS::Object>();
}

} // namespace

bool HasBrowser() {
    return NewestBrowser() != nullptr;
}

GS::UniString BrowserURL() {
    DG::BrowserState* browser = NewestBrowser();
    return browser != nullptr ? browser->url : GS::UniString();
}

std::vector<std::string> PageObjectFunctions(const std::string& objectName) {
    std::vector<std::string> names;
    GS::Ref<JS::Object> object = FindObject(NewestBrowser(), objectName);
    if (object != nullptr)
        for (const auto& item : object->GetItemTable())
            if (GS::DynamicCast<JS::Function>(item.value) != nullptr)
                names.push_back(item.key.ToCStr(0, MaxUSize, CC_UTF8).Get());
    std::sort(names.begin(), names.end());
    return names;
}

PageCallResult CallPageFunction(const std::string& objectName, const std::string& functionName,
                                GS::Ref<JS::Base> argument) {
    PageCallResult result;
    DG::BrowserState* browser = NewestBrowser();
    if (browser == nullptr) {
        result.error = "no browser control exists";
        return result;
    }
    GS::Ref<JS::Object> object = FindObject(browser, objectName);
    if (object == nullptr) {
        result.error = "the page has no object " + objectName;
        return result;
    }
    const GS::UniString name(functionName.c_str(), static_cast<USize>(functionName.size()), CC_UTF8);
    const GS::Ref<JS::Base>* item = object->GetItemTable().GetPtr(name);
    if (item == nullptr || GS::DynamicCast<JS::Function>(*item) == nullptr) {
        result.error = objectName + " has no function " + functionName;
        return result;
    }
    result.called = true;
    result.value = object->CalledFromJSSide(name, std::move(argument)); // `object` keeps it alive
    return result;
}

} // namespace HostDriver
