#pragma once

#include "PageDriver.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TavroTest {

// A page that runs every script (or fails each with a fixed message), remembers the scripts and
// the addresses, and can act on each script, for example by calling ACAPI back.
class ScriptedPage : public HostDriver::Page {
public:
    void Load(const GS::UniString& url) override { urls.push_back(url.ToCStr(0, MaxUSize, CC_UTF8).Get()); }
    bool Run(const GS::UniString& script, GS::UniString* message) override;

    std::string failure;                           // non-empty: every script fails with this message
    std::function<void(const std::string&)> onRun; // called with every script before it ends
    std::vector<std::string> scripts;
    std::vector<std::string> urls;
};

// Makes every new browser control show this page.
void ShowPageInEveryBrowser(const std::shared_ptr<ScriptedPage>& page);

// The scripts the browser controls ran, and the addresses they loaded, in order.
std::vector<std::string> ScriptsRun();
std::vector<std::string> AddressesLoaded();

} // namespace TavroTest
