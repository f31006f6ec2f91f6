#pragma once

#include "FaultSweep.hpp"

#include "GSGuid.hpp"

#include <functional>
#include <string>

// Flows of the add-on loaded from Tavro.apx, for the fault sweep: every run loads the module
// afresh on a reset host and unloads it at the end, so that no run sees what another left.
namespace TavroTest {

// The setup resets the host, shows a page that runs every script in each browser control, loads
// and starts the add-on and runs `prepare`; the teardown ends the add-on and unloads it. A step
// of the setup that does not do what it should throws.
Flow LoadedAddOnFlow(std::string name, std::function<void()> prepare, std::function<FlowAnswer()> action);

// A page command through the page's ACAPI object, with the argument as the page passes it in
// JSON (empty: none); the browser palette is opened first, then `prepare` runs.
Flow PageCommandFlow(const std::string& method, const std::string& argumentJson,
                     std::function<void()> prepare = {});

// Setup steps: the menu command shows the native palette; its Upload button opens the browser
// palette (which registers the ACAPI object).
void ShowNativePalette();
void OpenBrowserPalette();

// Calls the page's ACAPI method; throws when the page has no such method to call.
FlowAnswer CallPage(const std::string& method, const std::string& argumentJson = {});
// A text as a JSON string, for a page command that takes a text (most take JSON text).
std::string JsonString(const std::string& text);

// Actions: the user chooses the add-on's menu item or clicks a button of the native palette; the
// host sends a palette-control message to a palette.
FlowAnswer ChooseMenuItem();
FlowAnswer ClickNativeButton(short item);
FlowAnswer PaletteMessage(const GS::Guid& palette, API_PaletteMessageID message);

} // namespace TavroTest
