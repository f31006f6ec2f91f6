#include "SentryClientTest.hpp"

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace SentryTest;
using TavroTest::HttpHeaders;
using TavroTest::HttpResponse;

namespace {

using DeliveryTest = SentryClientTest;

// Stays below the 30 seconds by which the slow-server tests delay their answers, so a wait that
// succeeds there has seen the request arrive and not its answer.
constexpr std::chrono::seconds kWait{10};

TEST_F(DeliveryTest, PostsToTheEnvelopeEndpointWithTheAuthHeader) {
    ASSERT_EQ(StartWithServer(), 0);
    CaptureMessage("sent");
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));

    const auto request = server_.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    // The 42 is the path of the address that DsnFor builds, and the testkey expected in the header
    // below is its user part.
    EXPECT_EQ(request.path, "/api/42/envelope/");
    EXPECT_EQ(request.Header("X-Sentry-Auth"),
              "Sentry sentry_key=testkey, sentry_version=7, sentry_client=" SENTRY_SDK_USER_AGENT);
    EXPECT_EQ(request.Header("Content-Type"), "application/x-sentry-envelope");
}

// Every envelope is sent once: whatever the answer, nothing stays on disk for a later run.
class DeliveryAnswerTest : public SentryClientTest, public ::testing::WithParamInterface<int> {};

TEST_P(DeliveryAnswerTest, TheEnvelopeIsDeletedWhateverTheAnswer) {
    // Set as the default and not queued once, so a second attempt would get the same answer and
    // show up in the request count.
    server_.SetDefaultResponse(HttpResponse{GetParam(), {}, {}, {}});
    ASSERT_EQ(StartWithServer(), 0);
    CaptureMessage("one");
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));

    EXPECT_EQ(sentry_close(), 0);
    EXPECT_TRUE(EnvelopesOnDisk().empty());
    EXPECT_TRUE(RunFolders().empty());
    // Counted after close, so that a repeat sent during shutdown would be noticed too.
    EXPECT_EQ(server_.RequestCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Statuses, DeliveryAnswerTest, ::testing::Values(200, 202, 400, 429, 500, 503),
                         [](const auto& info) { return "Status" + std::to_string(info.param); });

TEST_F(DeliveryTest, WithoutAnAnswerTheEnvelopeIsDroppedAndNotSentByTheNextRun) {
    // Nothing listens on this port, so the send fails at the connection and no status comes back.
    ASSERT_EQ(Start(DsnFor(TavroTest::UnusedLoopbackPort())), 0);
    CaptureMessage("nobody listens");
    EXPECT_EQ(sentry_close(), 0);
    EXPECT_TRUE(EnvelopesOnDisk().empty());

    // Uses the same database folder as the first run, so an envelope kept there would be sent now
    // and the count below would be 1.
    ASSERT_EQ(StartWithServer(), 0);
    EXPECT_EQ(sentry_close(), 0);
    EXPECT_EQ(server_.RequestCount(), 0u);
}

// One scripted first answer, and whether an event captured after it still reaches the server.
struct RateLimitCase {
    const char* name;
    int status;
    HttpHeaders headers;
    bool nextEventSent;
};

// GoogleTest finds this by overload and prints the case name in failure messages instead of the
// bytes of the struct.
void PrintTo(const RateLimitCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base next to the one from SentryClientTest.
class RateLimitTest : public SentryClientTest, public ::testing::WithParamInterface<RateLimitCase> {};

// The first answer's limits decide about the next event: discarded under a limit (never queued
// or kept for later), sent otherwise.
TEST_P(RateLimitTest, AnAnswersLimitsDecideAboutTheNextEvent) {
    server_.Enqueue(HttpResponse{GetParam().status, GetParam().headers, {}, {}});
    ASSERT_EQ(StartWithServer(), 0);
    CaptureMessage("first");
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));
    // The wait above shows that the first request arrived, not that its answer was read. The limit
    // therefore has to be applied when an event is sent, not when it is captured.
    const sentry_uuid_t next = CaptureMessage("next");
    EXPECT_FALSE(sentry_uuid_is_nil(&next)); // handed to the transport either way

    EXPECT_EQ(sentry_close(), 0);
    EXPECT_TRUE(EnvelopesOnDisk().empty());
    // A count of 1, with close returning 0 and no envelope on disk, means the second event was
    // discarded.
    ASSERT_EQ(server_.RequestCount(), GetParam().nextEventSent ? 2u : 1u);
    // Makes sure that a count of 1 stands for the first message and not for the second in its
    // place.
    Envelope first;
    ASSERT_TRUE(ParseEnvelope(server_.Requests()[0].body, first));
    EXPECT_STREQ(first.event["message"]["formatted"].GetString(), "first");
}

// An entry reads seconds, categories split by semicolons, then scope. Categories error and default
// cover a message event, as does an empty field, while 60:transaction:key lets the next event
// through. When the limits header is present, Retry-After has no say, even on a 429. The 40000000
// seconds are about 463 days and must still hold the event back.
INSTANTIATE_TEST_SUITE_P(
    Answers, RateLimitTest,
    ::testing::Values(
        RateLimitCase{"OkWithoutLimits", 200, {}, true},
        RateLimitCase{"OkWithLimitForErrors", 200, {{"X-Sentry-Rate-Limits", "3:error:organization"}}, false},
        RateLimitCase{
            "OkWithLimitForAllCategories", 200, {{"X-Sentry-Rate-Limits", "60::organization"}}, false},
        RateLimitCase{"OkWithLimitForDefault", 200, {{"X-Sentry-Rate-Limits", "60:default:key"}}, false},
        RateLimitCase{
            "OkWithLimitForTransactions", 200, {{"X-Sentry-Rate-Limits", "60:transaction:key"}}, true},
        RateLimitCase{"LimitLongerThanAYearStillApplies",
                      200,
                      {{"X-Sentry-Rate-Limits", "40000000:error:organization"}},
                      false},
        RateLimitCase{"TooManyWithRetryAfter", 429, {{"Retry-After", "60"}}, false},
        RateLimitCase{"TooManyWithoutHeaders", 429, {}, false},
        RateLimitCase{"TooManyWithLimitForErrors",
                      429,
                      {{"X-Sentry-Rate-Limits", "60:error;transaction:organization"}},
                      false},
        RateLimitCase{"TooManyWithLimitForOtherCategoryIgnoresRetryAfter",
                      429,
                      {{"X-Sentry-Rate-Limits", "60:transaction:key"}, {"Retry-After", "2700"}},
                      true},
        RateLimitCase{"UnavailableWithRetryAfter", 503, {{"Retry-After", "60"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeliveryTest, EventsAreSentAgainOnceTheLimitIsOver) {
    server_.Enqueue(HttpResponse{200, {{"X-Sentry-Rate-Limits", "1:error:organization"}}, {}, {}});
    ASSERT_EQ(StartWithServer(), 0);
    CaptureMessage("first");
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));
    // The limit lasts 1 second, so 2.5 seconds leave room for an answer that is read late. The
    // sleep has to stay longer than the limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    CaptureMessage("after the limit");
    EXPECT_TRUE(server_.WaitForRequests(2, kWait));
}

TEST_F(DeliveryTest, AnEnvelopeCutOffByCloseIsSentOnTheNextStartWithItsSendingTime) {
    // The answer is due long after close gives up, so the request is still open when the client
    // shuts down.
    server_.SetDefaultResponse(HttpResponse{200, {}, {}, std::chrono::milliseconds(30000)});
    ASSERT_EQ(StartWithServer(), 0);
    const sentry_uuid_t id = CaptureMessage("left behind");
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));
    EXPECT_EQ(sentry_close(), 1);
    // The first server has already received this envelope, so the next start delivers the same
    // event a second time under the same event_id.
    ASSERT_EQ(EnvelopesOnDisk().size(), 1u);

    // A server of its own starts with a count of zero and answers without the 30 second delay.
    TavroTest::LoopbackHttpServer next;
    ASSERT_EQ(Start(DsnFor(next.Port())), 0);
    ASSERT_TRUE(next.WaitForRequests(1, kWait));
    Envelope envelope;
    ASSERT_TRUE(ParseEnvelope(next.Requests()[0].body, envelope));
    EXPECT_EQ(envelope.event["event_id"].GetString(), UuidString(id));
    // Stamped when it is sent, so later than the capture by at least the time close waited.
    ASSERT_TRUE(envelope.header.HasMember("sent_at"));
    // Compared as text, which follows the order in time only while both stamps are written in the
    // same format.
    EXPECT_GT(std::string(envelope.header["sent_at"].GetString()),
              std::string(envelope.event["timestamp"].GetString()));
    EXPECT_EQ(sentry_close(), 0);
    EXPECT_TRUE(RunFolders().empty());
}

TEST_F(DeliveryTest, ARunFolderLockedByAnotherClientIsLeftAlone) {
    // Laid out like a run folder of the client: the .run directory holds the envelope and the
    // .lock file lies beside it.
    const auto other = Database() / "0f0f0f0f-0000-4000-8000-000000000000.run";
    std::filesystem::create_directories(other);
    // The length of 2 matches the payload {}, so the envelope is well formed and its content gives
    // no reason to skip it.
    std::ofstream(other / "0f0f0f0f-0000-4000-8000-000000000001.envelope")
        << "{}\n{\"type\":\"event\",\"length\":2}\n{}\n";
    // A flock lock belongs to the open file description, so it also holds against another open of
    // the file in this same process. It lasts until the descriptor is closed at the end of the
    // test.
    const int lock = ::open((other.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    ASSERT_EQ(StartWithServer(), 0);
    CaptureMessage("ours");
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));
    EXPECT_EQ(sentry_close(), 0);
    // A second request would be the envelope from the locked folder.
    EXPECT_EQ(server_.RequestCount(), 1u);
    EXPECT_TRUE(std::filesystem::exists(other / "0f0f0f0f-0000-4000-8000-000000000001.envelope"));
    ::close(lock);
}

// The close bound holds against servers that keep the transfer alive: a byte a second, or a
// silent one.
TEST_F(DeliveryTest, CloseKeepsItsTwoSecondBoundAgainstATricklingServer) {
    for (const auto [interval, delay] : {std::pair{1000, 0}, std::pair{0, 30000}}) {
        TavroTest::LoopbackHttpServer server;
        HttpResponse slow{200, {}, {}, std::chrono::milliseconds(delay)};
        slow.byteInterval = std::chrono::milliseconds(interval);
        server.SetDefaultResponse(slow);
        ASSERT_EQ(Start(DsnFor(server.Port())), 0);
        CaptureMessage("slow");
        ASSERT_TRUE(server.WaitForRequests(1, kWait));

        const auto start = std::chrono::steady_clock::now();
        EXPECT_GE(sentry_close(), 1); // the cut-off envelope stays (the earlier round's too)
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(1900)) << interval;
        // Well below the 3 s such a server used to hold the close; room for a loaded machine.
        EXPECT_LT(took, std::chrono::milliseconds(2500)) << interval;
    }
}

TEST_F(DeliveryTest, CloseGivesUpOnASlowServerAndKeepsTheEnvelope) {
    server_.SetDefaultResponse(HttpResponse{200, {}, {}, std::chrono::milliseconds(30000)});
    ASSERT_EQ(StartWithServer(), 0);
    CaptureMessage("slow");
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));

    EXPECT_EQ(sentry_close(), 1);
    EXPECT_EQ(EnvelopesOnDisk().size(), 1u);
}

} // namespace
