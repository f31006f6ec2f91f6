#pragma once

#include "PageDriver.hpp"

#include <memory>
#include <string>
#include <vector>

namespace TavroTest {

// A page that runs every script (or fails each with a fixed message) and remembers the scripts and
// the addresses.
class ScriptedPage : public HostDriver::Page {
public:
    void Load(const GS::UniString& url) override { urls.push_back(url.ToCStr(0, MaxUSize, CC_UTF8).Get()); }
    bool Run(const GS::UniString& script, GS::UniString* message) override;

    std::string failure; // non-empty: every script fails with this message
    std::vector<std::string> scripts;
    std::vector<std::string> urls;
};

// Makes every new browser control show this page.
void ShowPageInEveryBrowser(const std::shared_ptr<ScriptedPage>& page);

// The scripts the browser controls ran, and the addresses they loaded, in order.
std::vector<std::string> ScriptsRun();
std::vector<std::string> AddressesLoaded();

} // namespace TavroTest
