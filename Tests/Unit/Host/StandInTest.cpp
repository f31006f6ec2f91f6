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
        std::string error;
        GS::Ref<JS::Base> value = HostDriver::JsonToJSValue(json, &error);
        ASSERT_NE(value, nullptr) << json << ": " << error;
        GS::Ref<JS::Base> again = HostDriver::JsonToJSValue(HostDriver::JSValueToJson(value), &error);
        EXPECT_EQ(HostDriver::JSValueToJson(again), HostDriver::JSValueToJson(value)) << json;
    }
    EXPECT_EQ(HostDriver::JSValueToJson(HostDriver::JsonToJSValue("\"\\u00e9\"", nullptr)), "\"\xC3\xA9\"");
    EXPECT_EQ(HostDriver::JsonToJSValue("{", nullptr), nullptr);
    // Texts are whole: a NUL inside a text or a name does not end it.
    EXPECT_EQ(HostDriver::JSValueToJson(HostDriver::JsonToJSValue(R"({"a\u0000b":"c\u0000d"})", nullptr)),
              R"({"a\u0000b":"c\u0000d"})");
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
    HostDriver::QueuePointCancel();
    API_GetPointType point = {};
    std::snprintf(point.prompt, sizeof point.prompt, "%s", "Pick");
    ASSERT_EQ(ACAPI_UserInput_GetPoint(&point), NoError);
    EXPECT_EQ(point.pos.x, 1.0);
    EXPECT_EQ(point.pos.z, 3.0);
    EXPECT_EQ(ACAPI_UserInput_GetPoint(&point), APIERR_CANCEL);
    EXPECT_EQ(ACAPI_UserInput_GetPoint(&point), APIERR_CANCEL); // nothing queued
    EXPECT_THAT(HostDriver::PointPrompts(), ElementsAre("Pick", "Pick", "Pick"));
}

} // namespace
