#include "SentryClientTest.hpp"

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

using namespace SentryTest;
using TavroTest::HttpHeaders;
using TavroTest::HttpResponse;

namespace {

using DeliveryTest = SentryClientTest;

constexpr std::chrono::seconds kWait{10};

TEST_F(DeliveryTest, PostsToTheEnvelopeEndpointWithTheAuthHeader) {
    ASSERT_EQ(StartWithServer(), 0);
    CaptureMessage("sent");
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));

    const auto request = server_.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/42/envelope/");
    EXPECT_EQ(request.Header("X-Sentry-Auth"),
              "Sentry sentry_key=testkey, sentry_version=7, sentry_client=" SENTRY_SDK_USER_AGENT);
    EXPECT_EQ(request.Header("Content-Type"), "application/x-sentry-envelope");
}

struct AnswerCase {
    const char* name;
    int status;
    int stayed; // envelopes on disk after close
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class DeliveryAnswerTest : public SentryClientTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DeliveryAnswerTest, TheAnswerDecidesWhetherTheEnvelopeStays) {
    server_.SetDefaultResponse(HttpResponse{GetParam().status, {}, {}, {}});
    ASSERT_EQ(StartWithServer(), 0);
    CaptureMessage("one");
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));

    EXPECT_EQ(sentry_close(), GetParam().stayed);
    EXPECT_EQ(static_cast<int>(EnvelopesOnDisk().size()), GetParam().stayed);
    if (GetParam().stayed == 0) {
        EXPECT_TRUE(RunFolders().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Statuses, DeliveryAnswerTest,
                         ::testing::Values(AnswerCase{"Ok", 200, 0}, AnswerCase{"Accepted", 202, 0},
                                           AnswerCase{"Rejected", 400, 0}, AnswerCase{"ServerError", 500, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RateLimitCase {
    const char* name;
    HttpHeaders headers;
    bool retriedInThisRun;
};

void PrintTo(const RateLimitCase& c, std::ostream* out) {
    *out << c.name;
}

class RateLimitTest : public SentryClientTest, public ::testing::WithParamInterface<RateLimitCase> {};

TEST_P(RateLimitTest, A429HoldsBackSendingForTheAskedTime) {
    server_.Enqueue(HttpResponse{429, GetParam().headers, {}, {}});
    ASSERT_EQ(StartWithServer(), 0);
    CaptureMessage("limited");
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));
    CaptureMessage("queued behind it");

    if (GetParam().retriedInThisRun) {
        ASSERT_TRUE(server_.WaitForRequests(3, kWait));
        EXPECT_EQ(sentry_close(), 0);
    } else {
        EXPECT_EQ(sentry_close(), 2);
        EXPECT_EQ(server_.RequestCount(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, RateLimitTest,
    ::testing::Values(
        RateLimitCase{"RetryAfterSeconds", {{"Retry-After", "60"}}, false},
        RateLimitCase{
            "RateLimitForErrors", {{"X-Sentry-Rate-Limits", "60:error;transaction:organization"}}, false},
        RateLimitCase{"RateLimitForAllCategories", {{"X-Sentry-Rate-Limits", "60::organization"}}, false},
        RateLimitCase{"NoHeadersMeansAMinute", {}, false},
        RateLimitCase{"ShortRetryAfter", {{"Retry-After", "1"}}, true},
        RateLimitCase{"RateLimitForOtherCategoryUsesRetryAfter",
                      {{"X-Sentry-Rate-Limits", "60:transaction:organization"}, {"Retry-After", "1"}},
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeliveryTest, EnvelopesLeftByAnEarlierRunAreSentOnTheNextStart) {
    ASSERT_EQ(Start(DsnFor(TavroTest::UnusedLoopbackPort())), 0);
    const sentry_uuid_t id = CaptureMessage("left behind");
    EXPECT_EQ(sentry_close(), 1);
    ASSERT_EQ(EnvelopesOnDisk().size(), 1u);

    ASSERT_EQ(StartWithServer(), 0);
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));
    Envelope envelope;
    ASSERT_TRUE(ParseEnvelope(server_.Requests()[0].body, envelope));
    EXPECT_EQ(envelope.event["event_id"].GetString(), UuidString(id));
    EXPECT_EQ(sentry_close(), 0);
    EXPECT_TRUE(RunFolders().empty());
}

TEST_F(DeliveryTest, ARunFolderLockedByAnotherClientIsLeftAlone) {
    const auto other = Database() / "0f0f0f0f-0000-4000-8000-000000000000.run";
    std::filesystem::create_directories(other);
    std::ofstream(other / "0f0f0f0f-0000-4000-8000-000000000001.envelope")
        << "{}\n{\"type\":\"event\",\"length\":2}\n{}\n";
    const int lock = ::open((other.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    ASSERT_EQ(StartWithServer(), 0);
    CaptureMessage("ours");
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));
    EXPECT_EQ(sentry_close(), 0);
    EXPECT_EQ(server_.RequestCount(), 1u);
    EXPECT_TRUE(std::filesystem::exists(other / "0f0f0f0f-0000-4000-8000-000000000001.envelope"));
    ::close(lock);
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
