#include "AddOnFlows.hpp"
#include "FaultSweep.hpp"
#include "Fixtures.hpp"
#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "PaletteDriver.hpp"
#include "PaletteIds.hpp"

#include <fstream>
#include <sstream>

namespace {

using namespace TavroTest;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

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

// Every run of the sweep is clean; the report tells what the flow did.
SweepReport ExpectCleanSweep(const Flow& flow) {
    SweepReport report = RunFaultSweep(flow);
    EXPECT_THAT(report.problems, IsEmpty()) << flow.name;
    EXPECT_EQ(report.runs, 1 + static_cast<int>(report.calls.size()) + report.allocations) << flow.name;
    return report;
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
        LoadedAddOnFlow(
            "the host reopens the browser palette",
            [] {
                OpenBrowserPalette();
                PaletteMessage(BrowserPaletteGuid(), APIPalMsg_ClosePalette);
            },
            [] { return PaletteMessage(BrowserPaletteGuid(), APIPalMsg_OpenPalette); }),
        LoadedAddOnFlow(
            "the host hides and shows the palettes", OpenBrowserPalette,
            [] {
                for (API_PaletteMessageID message : {APIPalMsg_HidePalette_Begin, APIPalMsg_HidePalette_End})
                    for (const GS::Guid& palette : {NativePaletteGuid(), BrowserPaletteGuid()})
                        PaletteMessage(palette, message);
                return FlowAnswer::Code(NoError);
            }),
        LoadedAddOnFlow(
            "the host reopens the native palette",
            [] {
                ShowNativePalette();
                PaletteMessage(NativePaletteGuid(), APIPalMsg_ClosePalette);
            },
            [] { return PaletteMessage(NativePaletteGuid(), APIPalMsg_OpenPalette); }),
        LoadedAddOnFlow(
            "Generate Plan finds no room",
            [] {
                ShowNativePalette();
                HostDriver::QueuePoint({1.5, 2.0, 0.0});
            },
            [] {
                HostDriver::ClickItem(NativePaletteGuid(), 1);
                return FlowAnswer::Code(NoError);
            }),
        LoadedAddOnFlow("a selection change reaches the page", OpenBrowserPalette,
                        [] { return FlowAnswer::Code(HostDriver::FireSelectionChange()); }),
        LoadedAddOnFlow("quitting ends both palettes", OpenBrowserPalette,
                        [] {
                            HostDriver::FireProjectEvent(APINotify_Quit);
                            return FlowAnswer::Code(NoError);
                        }),
        PageCommandFlow("closeBrowserPalette", ""),
    };
    for (const Flow& flow : flows)
        EXPECT_THAT(ExpectCleanSweep(flow).calls, Not(IsEmpty())) << flow.name;
}

TEST_F(FaultSweepFlowTest, BIMImportSettingsPageCommands) {
    const std::string settings = AsPageString(FixtureText("bim_settings.json"));
    EXPECT_THAT(ExpectCleanSweep(PageCommandFlow("setBIMImportSettings", settings)).calls,
                Contains("ACAPI_WriteReport"));
    EXPECT_THAT(ExpectCleanSweep(PageCommandFlow("setBIMImportSettings", "\"{\\\"walls\\\":\"")).calls,
                Contains("ACAPI_WriteReport"));
    // Reading answers from the add-on's own store: no host call to fail.
    EXPECT_THAT(ExpectCleanSweep(PageCommandFlow("getBIMImportSettings", "",
                                                 [settings] { CallPage("setBIMImportSettings", settings); }))
                    .calls,
                IsEmpty());
}

} // namespace
