#include "CrashHandlerRequired.hpp"
#include "SentryEnvelope.hpp"
#include "VersionServiceFlow.hpp"

#include <filesystem>

namespace {

using ErrorReportingFlow = VersionServiceFlow;

// The longest wait for events to arrive. Tests assert on the result of the wait before they index
// into the requests.
constexpr auto Wait = std::chrono::seconds(10);
const std::string Started = "[INFO] SentryLogger: Sentry SDK initialized successfully";
const std::string ShutDown = "[INFO] SentryLogger: Sentry SDK shut down";

const std::string DeniedLine =
    "[ERROR] VersionCheck: Current plugin version is below minimum required version. Plugin access denied.";

// RapidJSON asserts when GetString is called on another type; the placeholder turns that into an
// ordinary mismatch with a readable message.
std::string Text(const rapidjson::Value& value) {
    return value.IsString() ? value.GetString() : "<not a string>";
}

TEST_F(ErrorReportingFlow, EachErrorLineOfARefusalBecomesAnEvent) {
    EnableReporting();
    Refuse();
    ASSERT_TRUE(addOn.Load());
    // Loading alone sends nothing; the events come from the menu choice below.
    EXPECT_EQ(reportServer.RequestCount(), 0u);

    Menu();
    ASSERT_TRUE(reportServer.WaitForRequests(2, Wait));
    const auto requests = reportServer.Requests();
    TavroTest::SentryEnvelope first, second;
    ASSERT_TRUE(TavroTest::ParseSentryEnvelope(requests[0].body, first));
    ASSERT_TRUE(TavroTest::ParseSentryEnvelope(requests[1].body, second));
    // The number in the path is the project, the last part of a Sentry address.
    EXPECT_EQ(requests[0].path, "/api/5/envelope/");
    EXPECT_EQ(Text(first.event["message"]["formatted"]),
              "Server returned 426: Plugin version is not allowed (response: outdated)");
    EXPECT_EQ(Text(second.event["message"]["formatted"]),
              "Current plugin version is below minimum required version. Plugin access denied.");
    for (const auto* envelope : {&first, &second}) {
        EXPECT_EQ(Text(envelope->event["logger"]), "VersionCheck");
        EXPECT_EQ(Text(envelope->event["tags"]["category"]), "VersionCheck");
        EXPECT_EQ(Text(envelope->event["tags"]["plugin.version"]), "1.0.10");
        EXPECT_EQ(Text(envelope->event["user"]["id"]), "user-c73a58bd");
    }

    // The database and the crash-handler path lie beside the loaded copy.
    EXPECT_TRUE(std::filesystem::is_directory(addOn.Folder() / ".sentry-native"));
    const std::string folder = addOn.Folder().string() + "/";
    EXPECT_EQ(
        CountLines("[WARNING] SentryLogger: Crashpad handler not found: " + folder + "crashpad_handler.exe"),
        1);
    // Two errors were logged, but the library was started once and served both.
    EXPECT_EQ(CountLines(Started), 1);
    // The key in the address must not show up in any line the user can read.
    for (const auto& line : HostDriver::ReportLines())
        EXPECT_EQ(line.text.find(DsnKey), std::string::npos) << line.text;
}

// The parameter is the text of the settings file; null means that no file is written.
class NoAddressFlow : public VersionServiceFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoAddressFlow, NothingStartsAndNothingIsSent) {
    if (GetParam() != nullptr)
        addOn.WriteFile("tavro.settings.json", GetParam());
    // The refusal still produces errors, so there is something to report and the silence below is
    // due to the missing address.
    Refuse();
    ASSERT_TRUE(addOn.Load());
    Menu();
    Menu();
    EXPECT_EQ(addOn.AddOn().FreeData(), NoError);
    addOn.Unload();

    EXPECT_EQ(reportServer.RequestCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(addOn.Folder() / ".sentry-native"));
    // Without an address not even a warning is logged, unlike a settings file that cannot be read.
    for (const auto& line : HostDriver::ReportLines())
        EXPECT_EQ(line.text.find("SentryLogger"), std::string::npos) << line.text;
}

TEST_F(ErrorReportingFlow, ABrokenSettingsFileIsNamedAndReportingStaysOff) {
    // The JSON breaks off after the colon, so it cannot be parsed.
    addOn.WriteFile("tavro.settings.json", "{\"errorReportingDsn\": ");
    Refuse();
    ASSERT_TRUE(addOn.Load());
    Menu();
    Menu();

    EXPECT_EQ(CountLines("[WARNING] SentryLogger: Error reporting is off: the settings file "
                         "tavro.settings.json cannot be read"),
              1);
    EXPECT_EQ(CountLines(Started), 0);
    EXPECT_EQ(reportServer.RequestCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Settings, NoAddressFlow, ::testing::Values(nullptr, "{\"errorReportingDsn\": \"\"}"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // settings text itself cannot serve as a name.
                             return std::string(info.param == nullptr ? "NoFile" : "EmptyAddress");
                         });

TEST_F(ErrorReportingFlow, AFailedStartIsNotRetried) {
    EnableReporting();
    // A plain file holds the name, so the library cannot create its database folder there.
    addOn.WriteFile(".sentry-native", "a file where the database folder belongs");
    Refuse();
    ASSERT_TRUE(addOn.Load());

    Menu();
    Menu();
    // Both menu choices were refused and logged, yet the failed start appears once: the second
    // error did not try again.
    EXPECT_EQ(CountLines(DeniedLine), 2);
    EXPECT_EQ(CountLines("[WARNING] SentryLogger: Failed to initialize Sentry SDK: 1"), 1);
    EXPECT_EQ(CountLines(Started), 0);
    EXPECT_EQ(reportServer.RequestCount(), 0u);
}

// The real library's crash backend does not start without its handler program beside the add-on.
TEST_F(ErrorReportingFlow, AMissingCrashHandlerKeepsReportingOffWhenTheLibraryNeedsIt) {
    // Must be a named object so that it lasts until the end of the test; an unnamed one would be
    // gone after this line.
    const TavroTest::CrashHandlerRequired handlerRequired;
    EnableReporting();
    Refuse();
    ASSERT_TRUE(addOn.Load());

    Menu();
    Menu();
    const std::string folder = addOn.Folder().string() + "/";
    EXPECT_EQ(
        CountLines("[WARNING] SentryLogger: Crashpad handler not found: " + folder + "crashpad_handler.exe"),
        1);
    EXPECT_EQ(CountLines("[WARNING] SentryLogger: Failed to initialize Sentry SDK: 1"), 1);
    EXPECT_EQ(CountLines(Started), 0);
    EXPECT_EQ(CountLines(DeniedLine), 2);
    EXPECT_EQ(addOn.AddOn().FreeData(), NoError);
    // Nothing had started, so FreeData has no shutdown to log.
    EXPECT_EQ(CountLines(ShutDown), 0);
    EXPECT_EQ(reportServer.RequestCount(), 0u);
}

// The library takes an address it cannot parse, starts and sends nothing; the add-on sees a start.
// An address without a key cannot be sent to: it is named as such, no start is claimed.
TEST_F(ErrorReportingFlow, AnUnparsableAddressKeepsReportingOffAndSaysSo) {
    addOn.WriteFile("tavro.settings.json", "{\"errorReportingDsn\": \"http://127.0.0.1:" +
                                               std::to_string(reportServer.Port()) + "/5\"}");
    Refuse();
    ASSERT_TRUE(addOn.Load());

    Menu();
    Menu();
    EXPECT_EQ(CountLines(DeniedLine), 2);
    EXPECT_EQ(CountLines("[WARNING] SentryLogger: Error reporting is off: the error-reporting address in "
                         "tavro.settings.json cannot be parsed"),
              1);
    EXPECT_EQ(CountLines(Started), 0);
    addOn.Unload();
    EXPECT_EQ(CountLines(ShutDown), 0);
    EXPECT_EQ(reportServer.RequestCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(addOn.Folder() / ".sentry-native"));
}

TEST_F(ErrorReportingFlow, FreeDataShutsDownAndALaterErrorStartsReportingAgain) {
    EnableReporting();
    Refuse();
    ASSERT_TRUE(addOn.Load());
    Menu();
    ASSERT_TRUE(reportServer.WaitForRequests(2, Wait));

    EXPECT_EQ(addOn.AddOn().FreeData(), NoError);
    EXPECT_EQ(CountLines(ShutDown), 1);

    Menu();
    ASSERT_TRUE(reportServer.WaitForRequests(3, Wait));
    // One start before FreeData and one for the error after it, so a shutdown does not keep
    // reporting off.
    EXPECT_EQ(CountLines(Started), 2);
}

TEST_F(ErrorReportingFlow, UnloadingStopsReportingAfterSendingWhatWasCaptured) {
    EnableReporting();
    Refuse();
    ASSERT_TRUE(addOn.Load());
    Menu();
    // There is no wait between the menu choice and this call. The count below is read at once, so
    // unloading itself has to deliver both events before it returns.
    addOn.Unload();

    EXPECT_EQ(CountLines(ShutDown), 1);
    EXPECT_EQ(reportServer.RequestCount(), 2u);
}

} // namespace
