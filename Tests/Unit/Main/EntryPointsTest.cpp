#include "HostTest.hpp"
#include "LoadedAddOn.hpp"

namespace {

using ::testing::ElementsAre;

class EntryPointsTest : public TavroTest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        std::string error;
        addOn = HostDriver::LoadedAddOn::Linked(GetExportedFuncAddrs, &error);
        ASSERT_NE(addOn, nullptr) << error;
    }
    std::unique_ptr<HostDriver::LoadedAddOn> addOn;
};

TEST_F(EntryPointsTest, RegistersTheMenuAndThenItsHandlers) {
    EXPECT_EQ(addOn->CheckEnvironment(), APIAddon_Preload);
    EXPECT_EQ(addOn->Name(), GS::UniString("Tavro AddOn"));
    EXPECT_EQ(addOn->Description(), GS::UniString("Tavro3D Add-On v1.0.10"));
    ASSERT_EQ(addOn->RegisterInterface(), NoError);
    auto menus = HostDriver::Menus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].title, GS::UniString("Tavro"));
    EXPECT_THAT(menus[0].items, ElementsAre(GS::UniString("Launch Tavro (Beta)")));
    EXPECT_EQ(menus[0].menuResID, 32505);
    EXPECT_EQ(menus[0].promptResID, 0);
    EXPECT_EQ(menus[0].posCode, 0);
    EXPECT_EQ(menus[0].flags, 0u);
    ASSERT_EQ(addOn->Initialize(), NoError);
    EXPECT_TRUE(HostDriver::Menus()[0].hasHandler);
    EXPECT_THAT(HostDriver::ProjectEventRegistrations(), ElementsAre(APINotify_Quit, APINotify_New, APINotify_Open));
    EXPECT_TRUE(ReportTexts().empty()); // nothing else starts
}

TEST_F(EntryPointsTest, InitializeStopsAtTheFirstFailingRegistration) {
    struct Case {
        const char* call;
        int nth;
        std::vector<GSFlags> eventsLeft;
    };
    const Case cases[] = {
        {"ACAPI_MenuItem_InstallMenuHandler", 1, {}},
        {"ACAPI_ProjectOperation_CatchProjectEvent", 1, {}},
        {"ACAPI_ProjectOperation_CatchProjectEvent", 3, {APINotify_Quit, APINotify_New}},
    };
    for (const auto& c : cases) {
        HostDriver::ResetHost();
        ASSERT_EQ(addOn->RegisterInterface(), NoError);
        HostDriver::FailNthCall(c.call, c.nth, APIERR_GENERAL);
        EXPECT_EQ(addOn->Initialize(), APIERR_GENERAL) << c.call << " #" << c.nth;
        EXPECT_EQ(HostDriver::ProjectEventRegistrations(), c.eventsLeft) << c.call << " #" << c.nth;
        EXPECT_TRUE(HostDriver::ModelessWindows().empty());
    }
}

TEST_F(EntryPointsTest, HandlersAnswerZeroForEveryInput) {
    ASSERT_EQ(addOn->RegisterInterface(), NoError);
    ASSERT_EQ(addOn->Initialize(), NoError);
    EXPECT_EQ(HostDriver::RunMenuCommand(32505, 2), NoError);
    EXPECT_EQ(HostDriver::RunMenuCommand(32505, 0), NoError);
    EXPECT_FALSE(HostDriver::FireProjectEvent(APINotify_Save)); // not registered
    EXPECT_TRUE(HostDriver::FireProjectEvent(APINotify_New));
    EXPECT_EQ(addOn->FreeData(), NoError);
    EXPECT_TRUE(ReportTexts().empty());
}

} // namespace
