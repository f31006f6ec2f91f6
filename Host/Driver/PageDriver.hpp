#pragma once

#include "JavascriptEngine.hpp"
#include "UniString.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The web page inside the browser control, and the page's side of the JavaScript bridge.
namespace HostDriver {

// A page as tests and the host program provide it. One page serves one browser control for
// its whole life; it sees every address the control loads.
class Page {
public:
    virtual ~Page();
    virtual void Load(const GS::UniString& url);
    // A page loaded from its HTML text (DG::Browser::LoadHTML).
    virtual void LoadHTML(const GS::UniString& html);
    // Runs a script: true when the page ran it, false with the page's error message.
    virtual bool Run(const GS::UniString& script, GS::UniString* message) = 0;
};

// A page that defines no function: every script fails, as on a page still loading.
class EmptyPage : public Page {
public:
    bool Run(const GS::UniString& script, GS::UniString* message) override;
};

// Makes the page of each new browser control; without a factory every control gets an EmptyPage.
using PageFactory = std::function<std::shared_ptr<Page>()>;
void SetPageFactory(PageFactory factory);

// What the browser controls did, in order.
struct BrowserEvent {
    enum Kind { Load, Run, Fail, Html };
    Kind kind = Load;
    std::string text;    // the address, the script or the HTML text, UTF-8
    std::string message; // Fail: the page's message, UTF-8
};
std::vector<BrowserEvent> BrowserEvents();
void OnBrowserEvent(std::function<void(const BrowserEvent&)> listener);

// The newest browser control that still exists.
bool HasBrowser();
GS::UniString BrowserURL();
// The function names of the object registered under that name, sorted; empty when none is.
std::vector<std::string> PageObjectFunctions(const std::string& objectName);

// Calls a function of a registered object as the page does, with one argument (null: none).
struct PageCallResult {
    bool called = false;
    std::string error; // why the call could not be made
    GS::Ref<JS::Base> value;
};
PageCallResult CallPageFunction(const std::string& objectName, const std::string& functionName,
                                GS::Ref<JS::Base> argument = GS::Ref<JS::Base>());

} // namespace HostDriver
