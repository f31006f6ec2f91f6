#include "AddOnFlows.hpp"
#include "FaultSweep.hpp"
#include "Fixtures.hpp"
#include "HostTest.hpp"
#include "PaletteDriver.hpp"
#include "PaletteIds.hpp"

#include <fstream>
#include <sstream>

namespace {

using namespace TavroTest;
using ::testing::IsEmpty;

std::string FixtureText(const std::string& name) {
    std::ifstream file(FixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The fixture text as the page passes it: one JSON string.
std::string AsPageString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (c == '\n')
            quoted += "\\n";
        else if (c != '\r')
            quoted += c;
    }
    return quoted + "\"";
}

// Every run of the sweep is clean, and the flow made host calls to fail.
void ExpectCleanSweep(const Flow& flow) {
    SweepReport report = RunFaultSweep(flow);
    EXPECT_THAT(report.problems, IsEmpty()) << flow.name;
    EXPECT_FALSE(report.calls.empty()) << flow.name;
    EXPECT_EQ(report.runs, 1 + static_cast<int>(report.calls.size()) + report.allocations) << flow.name;
}

FlowAnswer PaletteMessage(const GS::Guid& palette, API_PaletteMessageID message) {
    return FlowAnswer::Code(HostDriver::SendPaletteMessage(RegisteredReference(palette), message, 0));
}

using FaultSweepFlowTest = HostTest;

TEST_F(FaultSweepFlowTest, PaletteFlows) {
    const Flow flows[] = {
        LoadedAddOnFlow("the menu shows the native palette", {},
                        [] { return FlowAnswer::Code(HostDriver::RunMenuCommand(32505, 1)); }),
        LoadedAddOnFlow("the menu hides the native palette", ShowNativePalette,
                        [] { return FlowAnswer::Code(HostDriver::RunMenuCommand(32505, 1)); }),
        LoadedAddOnFlow("Upload opens the browser palette", ShowNativePalette,
                        [] {
                            HostDriver::ClickItem(NativePaletteGuid(), 3);
                            return FlowAnswer::Code(NoError);
                        }),
        LoadedAddOnFlow("Download loads its page into the open browser palette", OpenBrowserPalette,
                        [] {
                            HostDriver::ClickItem(NativePaletteGuid(), 2);
                            return FlowAnswer::Code(NoError);
                        }),
        LoadedAddOnFlow("the host closes the browser palette", OpenBrowserPalette,
                        [] { return PaletteMessage(BrowserPaletteGuid(), APIPalMsg_ClosePalette); }),
        LoadedAddOnFlow("the host reopens the browser palette",
                        [] {
                            OpenBrowserPalette();
                            PaletteMessage(BrowserPaletteGuid(), APIPalMsg_ClosePalette);
                        },
                        [] { return PaletteMessage(BrowserPaletteGuid(), APIPalMsg_OpenPalette); }),
        LoadedAddOnFlow("the host hides and shows the palettes", OpenBrowserPalette,
                        [] {
                            for (API_PaletteMessageID message : {APIPalMsg_HidePalette_Begin, APIPalMsg_HidePalette_End})
                                for (const GS::Guid& palette : {NativePaletteGuid(), BrowserPaletteGuid()})
                                    PaletteMessage(palette, message);
                            return FlowAnswer::Code(NoError);
                        }),
        LoadedAddOnFlow("the host reopens the native palette",
                        [] {
                            ShowNativePalette();
                            PaletteMessage(NativePaletteGuid(), APIPalMsg_ClosePalette);
                        },
                        [] { return PaletteMessage(NativePaletteGuid(), APIPalMsg_OpenPalette); }),
        PageCommandFlow("closeBrowserPalette", ""),
    };
    for (const Flow& flow : flows)
        ExpectCleanSweep(flow);
}

TEST_F(FaultSweepFlowTest, BIMImportSettingsPageCommands) {
    const std::string settings = AsPageString(FixtureText("bim_settings.json"));
    ExpectCleanSweep(PageCommandFlow("setBIMImportSettings", settings));
    ExpectCleanSweep(PageCommandFlow("setBIMImportSettings", "\"{\\\"walls\\\":\""));
    ExpectCleanSweep(PageCommandFlow("getBIMImportSettings", "",
                                     [settings] { CallPage("setBIMImportSettings", settings); }));
}

} // namespace
