/*
 * Starts reporting with a first error, runs the library's unload step and logs once more, to show
 * that the late error reaches the report lines but neither starts reporting again nor sends a
 * request.
 */
#include "Core/Logger.hpp"
#include "Core/SentryLogger.hpp"
#include "HostDriver.hpp"
#include "LoopbackHttpServer.hpp"
#include "TempFolder.hpp"
#include "WindowsDriver.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

// Alone in its program: once the unload has begun, reporting stays off for the process.
namespace {

long CountLines(const std::string& text) {
    const auto lines = HostDriver::ReportLines();
    return std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.text == text; });
}

TEST(ReportingUnload, AnErrorLoggedWhileUnloadingDoesNotStartReportingAgain) {
    TavroTest::LoopbackHttpServer server;
    TavroTest::TempFolder folder;
    // The settings must be on disk before the first error, since that error starts reporting and
    // needs the server's address.
    std::ofstream(folder.Path() / "tavro.settings.json")
        << "{\"errorReportingDsn\": \"http://unloadkey@127.0.0.1:" << server.Port() << "/9\"}";
    HostDriver::SetModuleFileName((folder.Path() / "Tavro.apx").string());

    Logger::Error(GS::UniString("Test"), GS::UniString("before the unload"));
    // The first event has to arrive before the unload; otherwise the final count of one request
    // would prove nothing.
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));
    EXPECT_EQ(CountLines("[INFO] SentryLogger: Sentry SDK initialized successfully"), 1);

    SentryLogger::OnLibraryUnload();
    EXPECT_EQ(CountLines("[INFO] SentryLogger: Sentry SDK shut down"), 1);

    Logger::Error(GS::UniString("Test"), GS::UniString("from a static destructor"));
    EXPECT_EQ(CountLines("[ERROR] Test: from a static destructor"), 1);
    EXPECT_EQ(CountLines("[INFO] SentryLogger: Sentry SDK initialized successfully"), 1);
    EXPECT_EQ(server.RequestCount(), 1u);
    HostDriver::SetModuleFileName(std::nullopt);
}

} // namespace
