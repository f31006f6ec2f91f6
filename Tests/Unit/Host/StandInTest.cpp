#include "HostTest.hpp"
#include "JSValueJson.hpp"
#include "ModelDriver.hpp"
#include "PageDriver.hpp"

namespace {

using StandInTest = TavroTest::HostTest;
using ::testing::ElementsAre;

TEST(JSValueJson, PageValuesSurviveTheRoundTrip) {
    const char* const cases[] = {
        R"("text \u00e9")",
        "12",
        "-3",
        "1.5",
        "true",
        "null",
        R"([1,"a",[]])",
        R"({"a":[{}],"b":{"c":false}})",
    };
    for (const char* json : cases) {
        // Parses and prints each text twice. The printed texts are compared, since two separately
        // parsed values need not be the same object.
        std::string error;
        GS::Ref<JS::Base> value = HostDriver::JsonToJSValue(json, &error);
        ASSERT_NE(value, nullptr) << json << ": " << error;
        GS::Ref<JS::Base> again = HostDriver::JsonToJSValue(HostDriver::JSValueToJson(value), &error);
        EXPECT_EQ(HostDriver::JSValueToJson(again), HostDriver::JSValueToJson(value)) << json;
    }
    // The escape comes out as the two UTF-8 bytes C3 A9, not as an escape again.
    EXPECT_EQ(HostDriver::JSValueToJson(HostDriver::JsonToJSValue("\"\\u00e9\"", nullptr)), "\"\xC3\xA9\"");
    // Broken JSON gives null, also when the caller passes no error string.
    EXPECT_EQ(HostDriver::JsonToJSValue("{", nullptr), nullptr);
    // Texts are whole: a NUL inside a text or a name does not end it.
    EXPECT_EQ(HostDriver::JSValueToJson(HostDriver::JsonToJSValue(R"({"a\u0000b":"c\u0000d"})", nullptr)),
              R"({"a\u0000b":"c\u0000d"})");
}

TEST(JSValueJson, NumbersBecomeTheNarrowestValueType) {
    struct Case {
        const char* json;
        JS::Value::ValueType type;
        const char* written;
    };
    const Case cases[] = {
        {"12", JS::Value::INTEGER, "12"},
        {"-2147483648", JS::Value::INTEGER, "-2147483648"},
        {"3000000000", JS::Value::UINTEGER, "3000000000"},
        {"-3000000000", JS::Value::DOUBLE, "-3000000000.0"},
        {"5000000000", JS::Value::DOUBLE, "5000000000.0"},
        {"1.5", JS::Value::DOUBLE, "1.5"},
        {"null", JS::Value::DEFAULT, "null"},
    };
    for (const Case& c : cases) {
        auto value = GS::DynamicCast<JS::Value>(HostDriver::JsonToJSValue(c.json, nullptr));
        ASSERT_NE(value, nullptr) << c.json;
        EXPECT_EQ(value->GetType(), c.type) << c.json;
        EXPECT_EQ(value->IsNull(), c.type == JS::Value::DEFAULT) << c.json;
        EXPECT_EQ(HostDriver::JSValueToJson(value), c.written);
    }
}

// An object's members are written sorted by name, whatever the order of adding.
TEST(JSValueJson, ObjectMembersAreWrittenByName) {
    JS::Object object;
    object.AddItem(GS::UniString("success"), new JS::Value(0));
    object.AddItem(GS::UniString("error"), new JS::Value("x"));
    object.AddItem(GS::UniString("a"), new JS::Value(UInt32(7)));
    EXPECT_EQ(HostDriver::JSValueToJson(GS::Ref<JS::Base>(new JS::Object(object))), R"({"a":7,"error":"x","success":0})");
}

// A getter answers the value of its own type; another type answers zero and is a violation.
TEST_F(StandInTest, ValueGettersReadOnlyTheirOwnType) {
    const JS::Value values[] = {JS::Value(true), JS::Value(Int32(-4)), JS::Value(UInt32(4000000000u)),
                                JS::Value(2.5), JS::Value("t"), JS::Value()};
    for (const JS::Value& v : values) {
        const JS::Value::ValueType type = v.GetType();
        HostDriver::ResetHost();
        EXPECT_EQ(v.GetBool(), type == JS::Value::BOOL);
        EXPECT_EQ(v.GetInteger(), type == JS::Value::INTEGER ? -4 : 0);
        EXPECT_EQ(v.GetUInteger(), type == JS::Value::UINTEGER ? 4000000000u : 0u);
        EXPECT_EQ(v.GetDouble(), type == JS::Value::DOUBLE ? 2.5 : 0.0);
        EXPECT_EQ(v.GetString(), type == JS::Value::STRING ? GS::UniString("t") : GS::UniString());
        EXPECT_EQ(HostDriver::Violations().size(), type == JS::Value::DEFAULT ? 5u : 4u) << type;
    }
    HostDriver::ResetHost();
    JS::Value(2.5).GetInteger();
    EXPECT_THAT(HostDriver::Violations(), ElementsAre("JS::Value::GetInteger: read a DOUBLE value as INTEGER"));
}

TEST(EmptyPage, FailsEveryScriptNamingWhatItDoesNotKnow) {
    const std::pair<const char*, const char*> cases[] = {
        {"loadPluginVersion()", "ReferenceError: loadPluginVersion is not defined"},
        {"TAVRO.archicad.onSelectionChanged ()", "ReferenceError: TAVRO is not defined"},
        {"(1)", "SyntaxError: Unexpected token"},
    };
    HostDriver::EmptyPage page;
    for (auto [script, message] : cases) {
        GS::UniString text;
        EXPECT_FALSE(page.Run(GS::UniString(script), &text)) << script;
        EXPECT_EQ(text, GS::UniString(message)) << script;
    }
}

TEST_F(StandInTest, TheSelectionHoldsOnlyElementsOfTheModel) {
    API_Guid zone = HostDriver::AddElement(API_ZoneID);
    API_Guid wall = HostDriver::AddElement(API_WallID);
    EXPECT_EQ(HostDriver::AddElement(API_SlabID, zone), APINULLGuid); // the identifier is taken
    EXPECT_FALSE(HostDriver::SetSelection({zone, GSGuid2APIGuid(GS::Guid::Generate())}));
    ASSERT_TRUE(HostDriver::SetSelection({wall, zone}));
    HostDriver::RemoveElement(wall);

    API_SelectionInfo info;
    GS::Array<API_Neig> neigs;
    ASSERT_EQ(ACAPI_Selection_Get(&info, &neigs, false), NoError);
    ASSERT_EQ(neigs.GetSize(), 1u);
    EXPECT_EQ(neigs[0].guid, zone);
    EXPECT_EQ(info.typeID, API_SelElems);
    EXPECT_EQ(info.marquee.coords, nullptr);

    API_Elem_Head head {};
    head.guid = wall;
    EXPECT_EQ(ACAPI_Element_GetHeader(&head), APIERR_BADID);
    EXPECT_EQ(head.type.typeID, API_ZombieElemID);
    head.guid = zone;
    ASSERT_EQ(ACAPI_Element_GetHeader(&head), NoError);
    EXPECT_EQ(head.type.typeID, API_ZoneID);
}

TEST_F(StandInTest, PointInputsTakeTheQueuedAnswersThenCancel) {
    HostDriver::QueuePoint({1.0, 2.0, 3.0});
    // Answers are used in queue order: first the point, then the cancel.
    HostDriver::QueuePointCancel();
    API_GetPointType point = {};
    std::snprintf(point.prompt, sizeof point.prompt, "%s", "Pick");
    ASSERT_EQ(ACAPI_UserInput_GetPoint(&point), NoError);
    EXPECT_EQ(point.pos.x, 1.0);
    EXPECT_EQ(point.pos.z, 3.0);
    EXPECT_EQ(ACAPI_UserInput_GetPoint(&point), APIERR_CANCEL);
    EXPECT_EQ(ACAPI_UserInput_GetPoint(&point), APIERR_CANCEL); // nothing queued
    // A prompt is recorded for cancelled calls too, including the one that found the queue empty.
    EXPECT_THAT(HostDriver::PointPrompts(), ElementsAre("Pick", "Pick", "Pick"));
}

} // namespace
