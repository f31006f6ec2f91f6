/*
 * Drives the sentry client through its C interface against a loopback server and checks what is
 * sent, what is left on disk and when starting fails. A test starts the client, captures events,
 * waits for the requests and then parses their bodies. The wait must come before Requests() is
 * indexed, because sending doesn't finish within the capture call. A nil id from a capture means
 * that the event was not accepted.
 */
#include "SentryClientTest.hpp"

#include "CrashHandlerRequired.hpp"

#include <fstream>
#include <optional>
#include <regex>

using namespace SentryTest;

namespace {

using CaptureTest = SentryClientTest;

// Upper limit for a request to arrive. Running into it fails the test.
constexpr std::chrono::seconds kWait{10};

TEST_F(CaptureTest, EnvelopeHasHeaderItemLengthInBytesAndTheEvent) {
    ASSERT_EQ(StartWithServer(), 0);
    // The two umlauts take two bytes each, so the text has 17 characters but 19 bytes, and a
    // length counted in characters would be too short. The literal is split because the "b" would
    // otherwise be read as part of the hexadecimal escape.
    const sentry_uuid_t id = CaptureMessage("Wand \xC3\xBC"
                                            "ber 3 W\xC3\xA4nde"); // multi-byte text
    ASSERT_FALSE(sentry_uuid_is_nil(&id));
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));

    Envelope envelope;
    ASSERT_TRUE(ParseEnvelope(server_.Requests()[0].body, envelope));
    // The id returned to the caller has to appear in both the envelope's header and the event.
    EXPECT_EQ(envelope.header["event_id"].GetString(), UuidString(id));
    EXPECT_STREQ(envelope.item["type"].GetString(), "event");
    EXPECT_EQ(envelope.event["event_id"].GetString(), UuidString(id));
    EXPECT_STREQ(envelope.event["message"]["formatted"].GetString(), "Wand \xC3\xBC"
                                                                     "ber 3 W\xC3\xA4nde");
    EXPECT_STREQ(envelope.event["release"].GetString(), "app@1.2.3");
    EXPECT_STREQ(envelope.event["environment"].GetString(), "test");
    EXPECT_FALSE(envelope.header.HasMember("dsn")); // the key stays out of the files on disk
    ASSERT_TRUE(envelope.header.HasMember("sent_at"));
    // A UTC time such as 2024-01-31T08:05:09Z, with or without a fraction of a second.
    EXPECT_TRUE(std::regex_match(envelope.header["sent_at"].GetString(),
                                 std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?Z)")))
        << envelope.header["sent_at"].GetString();
    for (const auto& file : EnvelopesOnDisk()) // what is still on disk has no key either
        EXPECT_EQ(ReadFile(file).find("testkey"), std::string::npos);
}

TEST_F(CaptureTest, ScopeTagsAndUserAreMergedWithoutReplacingTheEventsOwn) {
    ASSERT_EQ(StartWithServer(), 0);
    sentry_set_tag("plugin.version", "1.0.10");
    sentry_set_tag("category", "from-scope");
    sentry_value_t user = sentry_value_new_object();
    sentry_value_set_by_key(user, "id", sentry_value_new_string("user-scope"));
    // The client takes over the user object, so it is not released here. The same goes for values
    // put into an object and for a captured event.
    sentry_set_user(user);

    sentry_value_t own = sentry_value_new_message_event(SENTRY_LEVEL_ERROR, "T", "own");
    sentry_value_t tags = sentry_value_new_object();
    sentry_value_set_by_key(tags, "category", sentry_value_new_string("own"));
    sentry_value_set_by_key(own, "tags", tags);
    sentry_value_t ownUser = sentry_value_new_object();
    sentry_value_set_by_key(ownUser, "id", sentry_value_new_string("user-own"));
    sentry_value_set_by_key(own, "user", ownUser);
    sentry_capture_event(own);
    CaptureMessage("bare");
    // Both requests must be there before they are told apart by their order of arrival.
    ASSERT_TRUE(server_.WaitForRequests(2, kWait));

    Envelope first, second;
    ASSERT_TRUE(ParseEnvelope(server_.Requests()[0].body, first));
    ASSERT_TRUE(ParseEnvelope(server_.Requests()[1].body, second));
    // Tags are merged key by key: the event keeps its own "category" and still receives
    // "plugin.version" from the scope. The user is kept as the event set it.
    EXPECT_STREQ(first.event["tags"]["category"].GetString(), "own");
    EXPECT_STREQ(first.event["tags"]["plugin.version"].GetString(), "1.0.10");
    EXPECT_STREQ(first.event["user"]["id"].GetString(), "user-own");
    // The second event has nothing of its own, so it shows the scope's values, unchanged by the
    // first event.
    EXPECT_STREQ(second.event["tags"]["category"].GetString(), "from-scope");
    EXPECT_STREQ(second.event["user"]["id"].GetString(), "user-scope");
}

TEST_F(CaptureTest, EventIdOfTheEventIsKeptAndNonObjectsAreNotQueued) {
    ASSERT_EQ(StartWithServer(), 0);
    sentry_value_t event = sentry_value_new_event();
    // Copied into a string before the capture, which takes the event over; a pointer into it could
    // be dangling afterwards.
    const std::string given = sentry_value_as_string(sentry_value_get_by_key(event, "event_id"));
    const sentry_uuid_t id = sentry_capture_event(event);
    EXPECT_EQ(UuidString(id), given);

    // The string is handed over just like an event, but only a nil id comes back.
    const sentry_uuid_t none = sentry_capture_event(sentry_value_new_string("not an event"));
    EXPECT_TRUE(sentry_uuid_is_nil(&none));
}

TEST_F(CaptureTest, WithoutDsnTheEventIsTakenButNothingIsWritten) {
    ASSERT_EQ(Start(""), 0);
    const sentry_uuid_t id = CaptureMessage("dropped");
    // An id is returned even with sending off, so a valid id doesn't mean that anything will be
    // sent.
    EXPECT_FALSE(sentry_uuid_is_nil(&id));
    EXPECT_TRUE(EnvelopesOnDisk().empty());
    EXPECT_EQ(sentry_close(), 0);
}

class UnparsableDsnTest : public SentryClientTest, public ::testing::WithParamInterface<const char*> {};

// The client warns (without the DSN, which holds the key) and starts with sending off.
TEST_P(UnparsableDsnTest, StartsWithSendingOff) {
    std::string dsn = GetParam();
    // The port is known only at run time. Each parameter has to contain PORT, or find returns npos
    // and replace throws.
    dsn.replace(dsn.find("PORT"), 4, std::to_string(server_.Port()));
    ::testing::internal::CaptureStderr();
    const int result = Start(dsn);
    // Fetched before the assertion, so that a failed start can't leave the error output captured.
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(result, 0);
    EXPECT_NE(warnings.find("DSN cannot be parsed"), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find("testkey"), std::string::npos) << warnings;

    const sentry_uuid_t id = CaptureMessage("goes nowhere");
    EXPECT_FALSE(sentry_uuid_is_nil(&id));
    // Closing first ends the client's work, so the empty folder and the count of zero below are
    // final and not just early.
    EXPECT_EQ(sentry_close(), 0);
    EXPECT_TRUE(EnvelopesOnDisk().empty());
    EXPECT_EQ(server_.RequestCount(), 0u);
}

// In order: no URL at all, an unsupported scheme, no key, no project id, and a port followed by a
// letter.
INSTANTIATE_TEST_SUITE_P(Dsns, UnparsableDsnTest,
                         ::testing::Values("not a dsn PORT", "ftp://testkey@127.0.0.1:PORT/42",
                                           "http://127.0.0.1:PORT/42", "http://testkey@127.0.0.1:PORT/",
                                           "http://testkey@127.0.0.1:PORTx/42"));

TEST_F(CaptureTest, AProjectIdNeedNotBeANumber) {
    ASSERT_EQ(Start("http://testkey@127.0.0.1:" + std::to_string(server_.Port()) + "/tavro-add-on"), 0);
    CaptureMessage("named project");
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));
    EXPECT_EQ(server_.Requests()[0].path, "/api/tavro-add-on/envelope/");
}

TEST_F(CaptureTest, AnEnvelopeThatCannotBeWrittenIsStillSent) {
    ASSERT_EQ(StartWithServer(), 0);
    // Removes the run folders after the start, so there is nowhere to write the next envelope and
    // it can only be sent from memory.
    for (const auto& run : RunFolders())
        std::filesystem::remove_all(run);
    const sentry_uuid_t id = CaptureMessage("kept in memory");
    EXPECT_FALSE(sentry_uuid_is_nil(&id));
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));
    Envelope envelope;
    ASSERT_TRUE(ParseEnvelope(server_.Requests()[0].body, envelope));
    EXPECT_EQ(envelope.event["event_id"].GetString(), UuidString(id));
}

// One start of the client: whether a crash handler is required, whether a path is passed, whether
// a file exists there, and whether the start should succeed.
struct HandlerCase {
    const char* name;
    bool required;
    bool handlerPath;
    bool handlerFile;
    bool starts;
};

void PrintTo(const HandlerCase& c, std::ostream* out) {
    *out << c.name;
}

class CrashHandlerTest : public SentryClientTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(CrashHandlerTest, AMissingHandlerFailsTheStartOnlyWhenOneIsRequired) {
    const HandlerCase& c = GetParam();
    const auto handler = temp_.Path() / "crashpad_handler";
    // An empty file is enough, as these cases depend only on whether the file is there.
    if (c.handlerFile)
        std::ofstream(handler) << "";
    // The requirement lasts as long as this object, so it is created only for the cases that need
    // it and kept until the test ends.
    std::optional<TavroTest::CrashHandlerRequired> required;
    if (c.required)
        required.emplace();

    ::testing::internal::CaptureStderr();
    // Error output is captured around the start and thrown away, since some cases are meant to
    // fail.
    const int result = StartWithServer(c.handlerPath ? handler.c_str() : nullptr);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result == 0, c.starts);
    const sentry_uuid_t id = CaptureMessage("after the start");
    // A capture after a failed start must give a nil id, and after a successful one a real id.
    EXPECT_EQ(sentry_uuid_is_nil(&id), !c.starts);
}

INSTANTIATE_TEST_SUITE_P(Handlers, CrashHandlerTest,
                         ::testing::Values(HandlerCase{"NotRequiredAndMissing", false, true, false, true},
                                           HandlerCase{"RequiredAndPresent", true, true, true, true},
                                           HandlerCase{"RequiredAndMissing", true, true, false, false},
                                           HandlerCase{"RequiredWithoutPath", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureTest, DatabasePathThatIsAFileFailsTheStart) {
    // The parent folder is created first and the stream is closed by its block, so a finished
    // plain file stands where the client wants its folder.
    std::filesystem::create_directories(Database().parent_path());
    { std::ofstream(Database()) << "x"; }
    EXPECT_NE(StartWithServer(), 0);
    const sentry_uuid_t id = CaptureMessage("not started");
    EXPECT_TRUE(sentry_uuid_is_nil(&id));
}

} // namespace
