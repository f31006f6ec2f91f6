/*
 * Lets reporting tests see which events and report lines they caused. A global environment starts
 * a loopback HTTP server and writes settings that send error reports to it. Since events arrive
 * asynchronously, the fixture logs a uniquely numbered marker and waits for it at the server. What
 * arrived between two markers belongs to the test, so the method relies on events being delivered
 * in the order they were logged.
 */
#include "ReportingTest.hpp"

#include "Core/Logger.hpp"
#include "Core/SentryLogger.hpp"
#include "HostDriver.hpp"
#include "TempFolder.hpp"
#include "WindowsDriver.hpp"

#include <chrono>
#include <fstream>
#include <thread>

namespace ReportingTestSupport {

namespace {

struct Shared {
    TavroTest::LoopbackHttpServer server;
    TavroTest::TempFolder folder;
};

// Set from the environment's SetUp to its TearDown and null otherwise, so Server must not be
// called outside that span.
Shared* shared = nullptr;

class ReportingEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        shared = new Shared();
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the module name points to its folder.
        std::ofstream(shared->folder.Path() / "tavro.settings.json")
            << "{\"errorReportingDsn\": \"http://" << DsnKey << "@127.0.0.1:" << shared->server.Port()
            << "/7\"}";
        HostDriver::SetModuleFileName((shared->folder.Path() / "Tavro.apx").string());
        HostDriver::SetComputerName(std::string(ComputerName));
    }

    void TearDown() override {
        // Comes before the delete, so the logger is shut down while the server it sends to still
        // exists.
        SentryLogger::Shutdown();
        HostDriver::SetModuleFileName(std::nullopt);
        delete shared;
        shared = nullptr;
    }
};

// Runs during static initialization, before the tests start. GoogleTest takes ownership of the
// environment and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ReportingEnvironment());

bool IsMarker(const TavroTest::SentryEnvelope& envelope) {
    const auto& event = envelope.event;
    return event.HasMember("logger") && event["logger"] == "TestMarker";
}

bool IsMarker(const TavroTest::SentryEnvelope& envelope, const std::string& text) {
    const auto& event = envelope.event;
    return IsMarker(envelope) && event.HasMember("message") && event["message"].IsObject() &&
           event["message"]["formatted"] == text.c_str();
}

} // namespace

TavroTest::LoopbackHttpServer& Server() {
    return shared->server;
}

void ReportingTest::SetUp() {
    std::vector<std::shared_ptr<TavroTest::SentryEnvelope>> earlier;
    // Waiting for a marker first drains events left by earlier tests, and the scan for this test
    // begins just after it.
    firstRequest = AwaitMarker(0, earlier);
    firstLine = HostDriver::ReportLines().size();
}

std::vector<std::shared_ptr<TavroTest::SentryEnvelope>> ReportingTest::EventsSinceStart() {
    std::vector<std::shared_ptr<TavroTest::SentryEnvelope>> events;
    AwaitMarker(firstRequest, events);
    return events;
}

// Logs a new marker and collects the other events from index from up to it. Returns the index
// after the marker: if it is request 4, the result is 5.
std::size_t ReportingTest::AwaitMarker(std::size_t from,
                                       std::vector<std::shared_ptr<TavroTest::SentryEnvelope>>& events) {
    // Counts across all tests in the process, so an old marker can't be taken for the new one.
    static int markers = 0;
    const std::string marker = "marker " + std::to_string(++markers);
    Logger::Error(GS::UniString("TestMarker"), GS::UniString(marker.c_str()));

    // At most 100 waits of up to 100 ms, so a missing marker fails the test after about ten
    // seconds.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto requests = Server().Requests();
        // Every attempt scans again from the start index, so events of the last attempt would
        // otherwise be added twice.
        events.clear();
        for (std::size_t i = from; i < requests.size(); ++i) {
            auto envelope = std::make_shared<TavroTest::SentryEnvelope>();
            if (!TavroTest::ParseSentryEnvelope(requests[i].body, *envelope)) {
                ADD_FAILURE() << "not an envelope: " << requests[i].body;
                return requests.size();
            }
            if (IsMarker(*envelope, marker))
                return i + 1;
            // Markers of earlier calls are skipped, as they are not events of the test.
            if (!IsMarker(*envelope))
                events.push_back(envelope);
        }
        Server().WaitForRequests(requests.size() + 1, std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "the marker event did not arrive";
    return Server().RequestCount();
}

std::vector<std::string> ReportingTest::LinesSinceStart() const {
    std::vector<std::string> lines;
    const auto all = HostDriver::ReportLines();
    for (std::size_t i = firstLine; i < all.size(); ++i)
        lines.push_back(all[i].text);
    return lines;
}

} // namespace ReportingTestSupport
