#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"

#include "ACAPinc.h"

#include <cstring>
#include <string>

namespace {

using ZoneSearch = TavroTest::HostTest;

// Zones Z1 (0..4 x 0..4, a hole 1..2 x 1..2) and Z2 (3..6 x 0..4) on story 0, Z3 on story 1.
const char* const kZones = R"({"stories":{"list":[{"level":0},{"level":3}],"active":0},"elements":[
    {"type":"zone","id":"Z1","outline":[[0,0],[4,0],[4,4],[0,4]],"holes":[[[1,1],[1,2],[2,2],[2,1]]]},
    {"type":"zone","id":"Z2","outline":[[3,0],[6,0],[6,4],[3,4]]},
    {"type":"zone","id":"Z3","story":1,"outline":[[0,0],[9,0],[9,9],[0,9]]},
    {"type":"wall","id":"W1","begin":[0,0],"end":[1,0],"thickness":0.2}]})";

GSErrCode Search(API_Coord at, API_Guid* found, API_ElemTypeID type = API_ZoneID) {
    API_ElemSearchPars pars {};
    std::memset(static_cast<void*>(&pars), 0, sizeof pars);
    pars.type.typeID = type;
    pars.filterBits = APIFilt_OnVisLayer | APIFilt_OnActFloor;
    pars.loc = at;
    *found = APINULLGuid;
    return ACAPI_Element_SearchElementByCoord(&pars, found);
}

// A failing ASSERT here leaves this helper but not the calling test, which then goes on with the
// old story.
void GoTo(short story) {
    API_StoryCmdType cmd{};
    cmd.action = APIStory_GoTo;
    cmd.index = story;
    ASSERT_EQ(ACAPI_ProjectSetting_ChangeStorySettings(&cmd), NoError);
}

TEST_F(ZoneSearch, TheNewestZoneOfTheActiveStoryHoldingThePointIsFound) {
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(kZones, "", &error)) << error;
    struct Case {
        API_Coord at {};
        const char* zone; // null: none
    };
    const Case cases[] = {
        {{0.5, 0.5}, "Z1"},    {{3.5, 2}, "Z2"}, // both hold it: the newer
        {{1.5, 1.5}, nullptr}, {{1, 1.5}, "Z1"}, // in the hole; on its edge
        {{0, 0}, "Z1"},        {{5, 5}, nullptr},
    };
    for (const Case& c : cases) {
        API_Guid found {};
        GSErrCode err = Search(c.at, &found);
        if (c.zone == nullptr) {
            EXPECT_EQ(err, APIERR_BADPARS) << c.at.x << " " << c.at.y;
            EXPECT_EQ(found, APINULLGuid);
        } else {
            EXPECT_EQ(err, NoError) << c.at.x << " " << c.at.y;
            EXPECT_EQ(HostDriver::ElementName(found), c.zone) << c.at.x << " " << c.at.y;
        }
    }
    GoTo(1);
    API_Guid found {};
    EXPECT_EQ(Search({5, 5}, &found), NoError);
    EXPECT_EQ(HostDriver::ElementName(found), "Z3");
    EXPECT_EQ(Search({5, 5}, &found, API_WallID), APIERR_NOTSUPPORTED);
    HostDriver::FailCallsFor("ACAPI_Element_SearchElementByCoord", "zone", APIERR_GENERAL);
    EXPECT_EQ(Search({5, 5}, &found), APIERR_GENERAL);
}

TEST_F(ZoneSearch, StorySettingsAnswerTheActiveStory) {
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(
        R"({"stories":{"list":[{"level":0},{"level":3},{"level":6}],"active":2}})", "", &error))
        << error;
    auto active = [] {
        API_StoryInfo info{};
        EXPECT_EQ(ACAPI_ProjectSetting_GetStorySettings(&info), NoError);
        EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(info.data)),
                  sizeof(API_StoryType) * (info.lastStory - info.firstStory + 1));
        GSHandle h = reinterpret_cast<GSHandle>(info.data);
        BMKillHandle(&h);
        return info.actStory;
    };
    EXPECT_EQ(active(), 2);
    GoTo(1);
    EXPECT_EQ(active(), 1);
    API_StoryCmdType insert{};
    insert.action = APIStory_InsAbove;
    insert.index = 0;
    insert.height = 3.0;
    ASSERT_EQ(ACAPI_ProjectSetting_ChangeStorySettings(&insert), NoError);
    EXPECT_EQ(active(), 2); // the same story, one index up
    API_Element zone {};
    zone.header.type.typeID = API_ZoneID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&zone, nullptr), NoError);
    EXPECT_EQ(zone.header.floorInd, 2); // new elements go to the active story
}

} // namespace
