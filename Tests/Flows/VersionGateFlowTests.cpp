/*
 * Runs the add-on's menu command against a scripted version server and checks the gate through
 * request counts, report lines and palette state. Each test fixes the server's answer or
 * reachability before loading the add-on, then sends two commands, so the second one shows what
 * was kept from the first. Allowed, refused and unreachable outcomes are covered.
 */
#include "PaletteDriver.hpp"
#include "PaletteIds.hpp"
#include "VersionServiceFlow.hpp"

namespace {

using TavroTest::NativePaletteGuid;

using VersionGateFlow = VersionServiceFlow;

const std::string Alert = "Your Tavro Archicad plugin is outdated and cannot be used. Please download the "
                          "latest version from www.tavro.example.";
const std::string DeniedLine =
    "[ERROR] VersionCheck: Current plugin version is below minimum required version. Plugin access denied.";

// Counts by the alert flag whatever the text, so a result of 0 rules out unexpected alerts too.
long CountAlerts() {
    const auto lines = HostDriver::ReportLines();
    return std::count_if(lines.begin(), lines.end(), [](const auto& line) { return line.alert; });
}

TEST_F(VersionGateFlow, TheFirstMenuCommandAsksOnceAndTheAnswerIsKept) {
    versionServer.SetDefaultResponse(
        TavroTest::HttpResponse{200, {}, "{\"minimumVersionAllowed\":\"1.0.10\"}", {}});
    ASSERT_TRUE(addOn.Load());
    // Loading alone must send nothing; the single request counted below belongs to the first
    // command.
    EXPECT_EQ(versionServer.RequestCount(), 0u);

    EXPECT_EQ(Menu(), NoError);
    EXPECT_EQ(Menu(), NoError);
    EXPECT_EQ(versionServer.RequestCount(), 1u);
    EXPECT_EQ(CountAlerts(), 0);
    EXPECT_EQ(HostDriver::OpenInternetHandles(), 0u);
}

TEST_F(VersionGateFlow, WhenRefusedEveryMenuCommandAlertsAndLogsWithoutAskingAgain) {
    Refuse();
    ASSERT_TRUE(addOn.Load());

    EXPECT_EQ(Menu(), NoError);
    EXPECT_EQ(Menu(), NoError);
    // The refusal is kept: one request and one server error line, yet the alert and the denial
    // line appear once per command, hence 2 each.
    EXPECT_EQ(versionServer.RequestCount(), 1u);
    EXPECT_EQ(
        CountLines(
            "[ERROR] VersionCheck: Server returned 426: Plugin version is not allowed (response: outdated)"),
        1);
    EXPECT_EQ(CountAlerts(), 2);
    EXPECT_EQ(CountLines(Alert), 2);
    EXPECT_EQ(CountLines(DeniedLine), 2);
    // A refusal leaves the native palette alone: none was made.
    EXPECT_EQ(HostDriver::LivePaletteCount(NativePaletteGuid()), 0);
}

TEST_F(VersionGateFlow, APaletteOpenedByTheHostStaysVisibleWhenTheGateRefuses) {
    Refuse();
    ASSERT_TRUE(addOn.Load());
    TavroTest::SendPaletteMessage(NativePaletteGuid(), APIPalMsg_OpenPalette);
    // Without this precondition the loop could not tell a palette left alone from one that never
    // opened.
    ASSERT_TRUE(HostDriver::Palette(NativePaletteGuid()).visible);

    // Two refused menu commands: a toggle would have hidden the palette on the first one.
    for (int command = 1; command <= 2; ++command) {
        EXPECT_EQ(Menu(), NoError);
        EXPECT_TRUE(HostDriver::Palette(NativePaletteGuid()).visible) << command;
    }
    EXPECT_EQ(HostDriver::LivePaletteCount(NativePaletteGuid()), 1);
    EXPECT_EQ(CountAlerts(), 2);
}

TEST_F(VersionGateFlow, AFailedCheckAllowsAndIsNotRepeated) {
    // Replaces the mapping made in SetUp, so the request goes to a port other than the version
    // server's and fails.
    HostDriver::MapHostName(ApiHost, TavroTest::UnusedLoopbackPort());
    ASSERT_TRUE(addOn.Load());

    Menu();
    Menu();
    // Counted on the host's side, because the version server never sees the failed attempt.
    EXPECT_EQ(HostDriver::HttpExchanges().size(), 1u);
    EXPECT_EQ(CountLines("[WARNING] VersionCheck: HTTP request failed - allowing plugin to continue"), 1);
    EXPECT_EQ(CountAlerts(), 0);
}

} // namespace
