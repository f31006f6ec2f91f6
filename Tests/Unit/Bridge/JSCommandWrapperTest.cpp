#include "Bridge/JSCommandWrapper.hpp"

#include "HostTest.hpp"
#include "Utf8.hpp"

#include <rapidjson/document.h>

#include <stdexcept>

namespace {

using WrapperTest = TavroTest::HostTest;
using ::testing::ElementsAre;

GS::UniString TextOf(const GS::Ref<JS::Base>& reply) {
    // A reply of another type yields a marker text, so the comparison fails readably instead of
    // dereferencing null.
    auto value = GS::DynamicCast<JS::Value>(reply);
    return value == nullptr ? GS::UniString("<not a value>") : value->GetString();
}

using TavroTest::Utf8;

TEST(EscapeJsonString, EscapesQuotesBackslashesAndControlCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"\"\\\n", "\\\"\\\\\\n"},
        {"a\rb\tc", "a\\rb\\tc"},
        {"\x0C|\x01|\x1F", "\\u000c|\\u0001|\\u001f"},
        {"/ stays, so does \xC3\xA9 and \xF0\x9F\x8F\xA0", "/ stays, so does \xC3\xA9 and \xF0\x9F\x8F\xA0"},
    };
    for (auto [input, expected] : cases)
        EXPECT_EQ(Utf8(JSCommandWrapper::EscapeJsonString(GS::UniString(input, CC_UTF8))), expected) << input;
}

TEST_F(WrapperTest, EnvelopesAreValidJsonWithoutBlanks) {
    EXPECT_EQ(Utf8(TextOf(JSCommandWrapper::CreateSuccessResponse(GS::UniString()))),
              "{\"success\":true,\"message\":\"\"}");
    GS::UniString tricky("say \"hi\"\\\n\x0C \xC3\xA9", CC_UTF8);
    std::string error = Utf8(TextOf(JSCommandWrapper::CreateErrorResponse(tricky)));
    rapidjson::Document doc;
    doc.Parse(error.c_str());
    ASSERT_FALSE(doc.HasParseError()) << error;
    EXPECT_FALSE(doc["success"].GetBool());
    EXPECT_EQ(std::string(doc["error"].GetString()), Utf8(tricky));
    // Parsing would accept blanks and any key order, so the start of the raw text is checked as
    // well.
    EXPECT_EQ(error.rfind("{\"success\":false,\"error\":\"", 0), 0u);
    EXPECT_EQ(ReportTexts().size(), 1u); // only the error form logs
}

TEST_F(WrapperTest, ErrorObjectHasNumberZeroAndLogs) {
    auto object = GS::DynamicCast<JS::Object>(JSCommandWrapper::CreateErrorObject(GS::UniString("No units")));
    ASSERT_NE(object, nullptr);
    const auto& items = object->GetItemTable();
    ASSERT_EQ(items.GetSize(), 2u);
    auto success = GS::DynamicCast<JS::Value>(items.Get(GS::UniString("success")));
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->GetType(), JS::Value::INTEGER);
    EXPECT_EQ(success->GetInteger(), 0);
    auto error = GS::DynamicCast<JS::Value>(items.Get(GS::UniString("error")));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetType(), JS::Value::STRING);
    EXPECT_EQ(error->GetString(), GS::UniString("No units"));
    EXPECT_THAT(ReportTexts(), ElementsAre("[ERROR] API: No units"));
}

GS::Ref<JS::Base> ThrowsStd(GS::Ref<JS::Base>) {
    throw std::runtime_error("boom");
}
GS::Ref<JS::Base> ThrowsHost(GS::Ref<JS::Base>) {
    throw GS::NullPointerException();
}
GS::Ref<JS::Base> ThrowsOther(GS::Ref<JS::Base>) {
    // An int belongs to no exception class, so only a catch-all can handle it.
    throw 42;
}
GS::Ref<JS::Base> ReadsString(GS::Ref<JS::Base> arg) {
    return JSCommandWrapper::CreateSuccessResponse(JSCommandWrapper::GetStringParameter(arg));
}

TEST_F(WrapperTest, ExceptionsBecomeErrorReplies) {
    struct Case {
        JSCommandHandler handler;
        const char* wrapperLine;
        const char* reply;
    };
    const Case cases[] = {
        {ThrowsStd, "[ERROR] JSCommandWrapper: std::exception: boom",
         "An error occurred while processing your request."},
        {ThrowsHost, "[ERROR] JSCommandWrapper: GS::Exception: Null pointer.",
         "An error occurred while processing your request."},
        {ThrowsOther, "[ERROR] JSCommandWrapper: Unknown exception caught in command execution",
         "An unexpected error occurred."},
    };
    for (const auto& c : cases) {
        // Clears the host between cases, so the report list holds only the lines of the current
        // one.
        HostDriver::ResetHost();
        std::string text = Utf8(TextOf(JSCommandWrapper::ExecuteSafely(c.handler, GS::Ref<JS::Base>())));
        EXPECT_EQ(text, std::string("{\"success\":false,\"error\":\"") + c.reply + "\"}");
        // Two lines are expected in this order: the wrapper's own with the exception's detail,
        // then the general one from building the error reply. The caller's reply contains only the
        // general text.
        EXPECT_THAT(ReportTexts(), ElementsAre(c.wrapperLine, std::string("[ERROR] API: ") + c.reply));
    }
}

TEST_F(WrapperTest, ParameterReaders) {
    GS::Ref<JS::Base> none;
    GS::Ref<JS::Base> text(new JS::Value(GS::UniString("abc")));
    GS::Ref<JS::Base> array(new JS::Array());
    EXPECT_EQ(JSCommandWrapper::GetStringParameter(none), GS::UniString());
    EXPECT_EQ(JSCommandWrapper::GetStringParameter(text), GS::UniString("abc"));
    EXPECT_THROW(JSCommandWrapper::GetStringParameter(array), GS::ClassCastException);
    // A value of another type reads as no text, without reading it as one.
    for (JS::Value* other : {new JS::Value(Int32(5)), new JS::Value(2.5), new JS::Value(true), new JS::Value()})
        EXPECT_EQ(JSCommandWrapper::GetStringParameter(GS::Ref<JS::Base>(other)), GS::UniString());
    EXPECT_THAT(HostDriver::Violations(), testing::IsEmpty());
    EXPECT_EQ(JSCommandWrapper::GetArrayParameter(none), nullptr);
    EXPECT_EQ(JSCommandWrapper::GetArrayParameter(array), array.Get());
    EXPECT_THROW(JSCommandWrapper::GetArrayParameter(text), GS::ClassCastException);
    // Inside a handler the cast failure ends in the wrapper's first row.
    std::string reply = Utf8(TextOf(JSCommandWrapper::ExecuteSafely(ReadsString, array)));
    EXPECT_EQ(reply, "{\"success\":false,\"error\":\"An error occurred while processing your request.\"}");
    EXPECT_EQ(ReportTexts().front(), "[ERROR] JSCommandWrapper: GS::Exception: Bad cast.");
}

} // namespace
