#include "SentryClientTest.hpp"

#include <fstream>

using namespace SentryTest;

namespace {

using CaptureTest = SentryClientTest;

constexpr std::chrono::seconds kWait{10};

TEST_F(CaptureTest, EnvelopeHasHeaderItemLengthInBytesAndTheEvent) {
    ASSERT_EQ(StartWithServer(), 0);
    const sentry_uuid_t id = CaptureMessage("Wand \xC3\xBC"
                                            "ber 3 W\xC3\xA4nde"); // multi-byte text
    ASSERT_FALSE(sentry_uuid_is_nil(&id));
    ASSERT_TRUE(server_.WaitForRequests(1, kWait));

    Envelope envelope;
    ASSERT_TRUE(ParseEnvelope(server_.Requests()[0].body, envelope));
    EXPECT_EQ(envelope.header["event_id"].GetString(), UuidString(id));
    EXPECT_STREQ(envelope.item["type"].GetString(), "event");
    EXPECT_EQ(envelope.event["event_id"].GetString(), UuidString(id));
    EXPECT_STREQ(envelope.event["message"]["formatted"].GetString(), "Wand \xC3\xBC"
                                                                     "ber 3 W\xC3\xA4nde");
    EXPECT_STREQ(envelope.event["release"].GetString(), "app@1.2.3");
    EXPECT_STREQ(envelope.event["environment"].GetString(), "test");
    EXPECT_FALSE(envelope.header.HasMember("dsn")); // the key stays out of the files on disk
}

TEST_F(CaptureTest, ScopeTagsAndUserAreMergedWithoutReplacingTheEventsOwn) {
    ASSERT_EQ(StartWithServer(), 0);
    sentry_set_tag("plugin.version", "1.0.10");
    sentry_set_tag("category", "from-scope");
    sentry_value_t user = sentry_value_new_object();
    sentry_value_set_by_key(user, "id", sentry_value_new_string("user-scope"));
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
    ASSERT_TRUE(server_.WaitForRequests(2, kWait));

    Envelope first, second;
    ASSERT_TRUE(ParseEnvelope(server_.Requests()[0].body, first));
    ASSERT_TRUE(ParseEnvelope(server_.Requests()[1].body, second));
    EXPECT_STREQ(first.event["tags"]["category"].GetString(), "own");
    EXPECT_STREQ(first.event["tags"]["plugin.version"].GetString(), "1.0.10");
    EXPECT_STREQ(first.event["user"]["id"].GetString(), "user-own");
    EXPECT_STREQ(second.event["tags"]["category"].GetString(), "from-scope");
    EXPECT_STREQ(second.event["user"]["id"].GetString(), "user-scope");
}

TEST_F(CaptureTest, EventIdOfTheEventIsKeptAndNonObjectsAreNotQueued) {
    ASSERT_EQ(StartWithServer(), 0);
    sentry_value_t event = sentry_value_new_event();
    const std::string given = sentry_value_as_string(sentry_value_get_by_key(event, "event_id"));
    const sentry_uuid_t id = sentry_capture_event(event);
    EXPECT_EQ(UuidString(id), given);

    const sentry_uuid_t none = sentry_capture_event(sentry_value_new_string("not an event"));
    EXPECT_TRUE(sentry_uuid_is_nil(&none));
}

TEST_F(CaptureTest, WithoutDsnNothingIsQueuedOrWritten) {
    ASSERT_EQ(Start(""), 0);
    const sentry_uuid_t id = CaptureMessage("dropped");
    EXPECT_TRUE(sentry_uuid_is_nil(&id));
    EXPECT_TRUE(EnvelopesOnDisk().empty());
    EXPECT_EQ(sentry_close(), 0);
}

TEST_F(CaptureTest, DatabasePathThatIsAFileFailsTheStart) {
    std::filesystem::create_directories(Database().parent_path());
    { std::ofstream(Database()) << "x"; }
    EXPECT_NE(StartWithServer(), 0);
    const sentry_uuid_t id = CaptureMessage("not started");
    EXPECT_TRUE(sentry_uuid_is_nil(&id));
}

} // namespace
