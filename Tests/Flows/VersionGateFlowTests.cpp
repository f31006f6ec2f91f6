#include "VersionServiceFlow.hpp"

namespace {

using VersionGateFlow = VersionServiceFlow;

const std::string Alert = "Your Tavro Archicad plugin is outdated and cannot be used. Please download the "
                          "latest version from www.tavro.example.";
const std::string DeniedLine =
    "[ERROR] VersionCheck: Current plugin version is below minimum required version. Plugin access denied.";

long CountAlerts() {
    const auto lines = HostDriver::ReportLines();
    return std::count_if(lines.begin(), lines.end(), [](const auto& line) { return line.alert; });
}

TEST_F(VersionGateFlow, TheFirstMenuCommandAsksOnceAndTheAnswerIsKept) {
    versionServer.SetDefaultResponse(
        TavroTest::HttpResponse{200, {}, "{\"minimumVersionAllowed\":\"1.0.10\"}", {}});
    ASSERT_TRUE(addOn.Load());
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
    EXPECT_EQ(versionServer.RequestCount(), 1u);
    EXPECT_EQ(
        CountLines(
            "[ERROR] VersionCheck: Server returned 426: Plugin version is not allowed (response: outdated)"),
        1);
    EXPECT_EQ(CountAlerts(), 2);
    EXPECT_EQ(CountLines(Alert), 2);
    EXPECT_EQ(CountLines(DeniedLine), 2);
}

TEST_F(VersionGateFlow, AFailedCheckAllowsAndIsNotRepeated) {
    HostDriver::MapHostName(ApiHost, TavroTest::UnusedLoopbackPort());
    ASSERT_TRUE(addOn.Load());

    Menu();
    Menu();
    EXPECT_EQ(HostDriver::HttpExchanges().size(), 1u);
    EXPECT_EQ(CountLines("[WARNING] VersionCheck: HTTP request failed - allowing plugin to continue"), 1);
    EXPECT_EQ(CountAlerts(), 0);
}

} // namespace
