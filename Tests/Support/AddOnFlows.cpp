/*
 * Builds flows that load the add-on, drive it through its palettes and unload it again, and
 * supplies the single steps they are made of. The setup and the teardown of a flow share one
 * holder for the loaded module. A step that cannot be carried out throws, which the sweep records
 * as a failed setup or as an exception from the action. Page commands need the browser palette, so
 * their flow shows the native palette first and clicks through from there.
 */
#include "AddOnFlows.hpp"

#include "Fixtures.hpp"
#include "JSValueJson.hpp"
#include "LoadedAddOn.hpp"
#include "PageDriver.hpp"
#include "PaletteDriver.hpp"
#include "PaletteIds.hpp"
#include "ScriptedPage.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <memory>
#include <stdexcept>

namespace TavroTest {

namespace {

constexpr short kMenu = 32505;
constexpr short kUploadButton = 3;

void Require(bool done, const std::string& what) {
    if (!done)
        throw std::runtime_error(what);
}

} // namespace

Flow LoadedAddOnFlow(std::string name, std::function<void()> prepare, std::function<FlowAnswer()> action) {
    // The outer shared pointer gives both lambdas the same slot: the module does not exist yet
    // when they are made, and a std::function copies its captures.
    auto addOn = std::make_shared<std::unique_ptr<HostDriver::LoadedAddOn>>();
    Flow flow;
    flow.name = std::move(name);
    flow.setup = [addOn, prepare = std::move(prepare)] {
        HostDriver::ResetHost();
        ShowPageInEveryBrowser(std::make_shared<ScriptedPage>());
        std::string error;
        *addOn = HostDriver::LoadedAddOn::Open(AddOnPath(), &error);
        Require(*addOn != nullptr, "loading the add-on: " + error);
        (*addOn)->CheckEnvironment();
        Require((*addOn)->RegisterInterface() == NoError, "RegisterInterface failed");
        Require((*addOn)->Initialize() == NoError, "Initialize failed");
        if (prepare)
            prepare();
    };
    flow.action = std::move(action);
    flow.teardown = [addOn] {
        // The sweep also calls the teardown after a setup that threw, possibly before a module was
        // opened.
        if (*addOn == nullptr)
            return;
        (*addOn)->FreeData();
        // FreeData has to come first, while the module's code is still loaded. The reset leaves
        // the slot null for the next run.
        addOn->reset();
    };
    return flow;
}

Flow PageCommandFlow(const std::string& method, const std::string& argumentJson,
                     std::function<void()> prepare) {
    return LoadedAddOnFlow(
        method,
        [prepare = std::move(prepare)] {
            OpenBrowserPalette();
            if (prepare)
                prepare();
        },
        [method, argumentJson] { return CallPage(method, argumentJson); });
}

void ShowNativePalette() {
    Require(ChooseMenuItem().code == NoError, "the menu command failed");
    Require(HostDriver::Palette(NativePaletteGuid()).visible,
            "the menu command did not show the native palette");
}

void OpenBrowserPalette() {
    ShowNativePalette();
    ClickNativeButton(kUploadButton);
    Require(HostDriver::Palette(BrowserPaletteGuid()).visible,
            "the Upload button did not open the browser palette");
}

FlowAnswer CallPage(const std::string& method, const std::string& argumentJson) {
    GS::Ref<JS::Base> argument;
    // An empty text leaves the reference null, which stands for a call without an argument; a text
    // that does not convert throws before the page is called.
    if (!argumentJson.empty()) {
        std::string error;
        argument = HostDriver::JsonToJSValue(argumentJson, &error);
        Require(argument != nullptr, "the argument of " + method + ": " + error);
    }
    HostDriver::PageCallResult result = HostDriver::CallPageFunction("ACAPI", method, argument);
    Require(result.called, method + ": " + result.error);
    return FlowAnswer::Page(result.value);
}

std::string JsonString(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    // The explicit length keeps a zero byte inside the text, written as an escape, where the
    // pointer alone would end the string there.
    json.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}

FlowAnswer ChooseMenuItem() {
    return FlowAnswer::Code(HostDriver::RunMenuCommand(kMenu, 1));
}

FlowAnswer ClickNativeButton(short item) {
    HostDriver::ClickOutcome outcome = HostDriver::ClickItem(NativePaletteGuid(), item);
    Require(outcome == HostDriver::ClickOutcome::Delivered,
            "button " + std::to_string(item) + ": " + HostDriver::ClickOutcomeName(outcome));
    return FlowAnswer::Code(NoError); // the host reads nothing back from a click
}

FlowAnswer PaletteMessage(const GS::Guid& palette, API_PaletteMessageID message) {
    return FlowAnswer::Code(HostDriver::SendPaletteMessage(RegisteredReference(palette), message, 0));
}

} // namespace TavroTest
