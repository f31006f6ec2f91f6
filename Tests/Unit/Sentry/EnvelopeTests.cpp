/*
 * Checks that WithSentAt adds the sending time as the last member of an envelope's first line, and
 * that text without a complete header object on that line comes back unchanged.
 */
#include "Envelope.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SentryEnvelope, SentAtJoinsTheHeaderLineOnly) {
    // An empty object gets no comma before the new member, and a carriage return stays behind the
    // closing brace.
    const struct {
        const char* envelope;
        const char* expected;
    } cases[] = {
        {"{\"event_id\":\"e\"}\n{\"type\":\"event\",\"length\":2}\n{}\n",
         "{\"event_id\":\"e\",\"sent_at\":\"T\"}\n{\"type\":\"event\",\"length\":2}\n{}\n"},
        {"{ }\n{\"type\":\"event\",\"length\":2}\n{}\n",
         "{ \"sent_at\":\"T\"}\n{\"type\":\"event\",\"length\":2}\n{}\n"},
        {"{\"event_id\":\"e\"}\r\n{}\n", "{\"event_id\":\"e\",\"sent_at\":\"T\"}\r\n{}\n"},
        {"not a header\n{}\n", "not a header\n{}\n"},
        {"{\n{}\n", "{\n{}\n"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TavroSentry::WithSentAt(c.envelope, "T"), c.expected) << c.envelope;
}

} // namespace
