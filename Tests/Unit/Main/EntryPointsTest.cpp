/*
 * Drives the add-on through its entry points in the order the host would: RegisterInterface,
 * Initialize, then events and FreeData. After each stage the tests read back what the host has
 * recorded, such as menus, handlers, project events and modeless windows. They fix the
 * registration order, what remains after a failure, and the report lines written on a project
 * change.
 */
#include "LinkedAddOnTest.hpp"

namespace {

using ::testing::ElementsAre;

using EntryPointsTest = TavroTest::LoadedAddOnTest;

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
    // Menus is asked again because the earlier variable is a copy taken before Initialize
    // installed the handler.
    EXPECT_TRUE(HostDriver::Menus()[0].hasHandler);
    EXPECT_TRUE(HostDriver::HasSelectionHandler());
    EXPECT_THAT(HostDriver::ProjectEventRegistrations(), ElementsAre(APINotify_Quit, APINotify_New, APINotify_Open));
    // The order matters to the failure cases of the next test, where failing the second window
    // must leave one.
    auto windows = HostDriver::ModelessWindows(); // the browser palette first, then the native one
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].guid, APIGuidFromString("{FEE27B6B-3873-4834-98B5-F0081AA4CD45}"));
    EXPECT_EQ(windows[1].guid, APIGuidFromString("{B3C7E5F1-9A2D-4E6F-8B4C-1D7F6E3A9C2B}"));
    EXPECT_TRUE(ReportTexts().empty()); // nothing else starts
    EXPECT_FALSE(HostDriver::KeptInMemory());
}

// Initialize passes on the first error and does not undo what it registered before it. If the
// third project event fails, Quit and New stay registered. If the second window fails, the three
// events and one window stay.
TEST_F(EntryPointsTest, InitializeStopsAtTheFirstFailingRegistration) {
    struct Case {
        const char* call;
        int nth;
        std::vector<GSFlags> eventsLeft;
        std::size_t windowsLeft = 0;
    };
    // Windows are registered after the project events, so both window cases expect the full event
    // list.
    const std::vector<GSFlags> allEvents = {APINotify_Quit, APINotify_New, APINotify_Open};
    const Case cases[] = {
        {"ACAPI_MenuItem_InstallMenuHandler", 1, {}},
        {"ACAPI_Notification_CatchSelectionChange", 1, {}},
        {"ACAPI_ProjectOperation_CatchProjectEvent", 1, {}},
        {"ACAPI_ProjectOperation_CatchProjectEvent", 3, {APINotify_Quit, APINotify_New}},
        {"ACAPI_RegisterModelessWindow", 1, allEvents, 0},
        {"ACAPI_RegisterModelessWindow", 2, allEvents, 1},
    };
    for (const auto& c : cases) {
        // Clears the registrations of the previous case, which would otherwise be counted in this
        // one.
        HostDriver::ResetHost();
        ASSERT_EQ(addOn->RegisterInterface(), NoError);
        // Set after RegisterInterface has succeeded, so the failure falls into Initialize.
        HostDriver::FailNthCall(c.call, c.nth, APIERR_GENERAL);
        EXPECT_EQ(addOn->Initialize(), APIERR_GENERAL) << c.call << " #" << c.nth;
        EXPECT_EQ(HostDriver::ProjectEventRegistrations(), c.eventsLeft) << c.call << " #" << c.nth;
        EXPECT_EQ(HostDriver::ModelessWindows().size(), c.windowsLeft) << c.call << " #" << c.nth;
    }
}

TEST_F(EntryPointsTest, HandlersAnswerZeroForEveryInput) {
    ASSERT_EQ(addOn->RegisterInterface(), NoError);
    ASSERT_EQ(addOn->Initialize(), NoError);
    // The handler answers NoError for item 2 and item 0 alike, though the menu has a single item.
    EXPECT_EQ(HostDriver::RunMenuCommand(32505, 2), NoError);
    EXPECT_EQ(HostDriver::RunMenuCommand(32505, 0), NoError);
    EXPECT_FALSE(HostDriver::FireProjectEvent(APINotify_Save)); // not registered
    EXPECT_TRUE(HostDriver::FireProjectEvent(APINotify_New));
    EXPECT_EQ(addOn->FreeData(), NoError);
    // The list is exact: the menu commands, the unregistered event and FreeData add no lines, and
    // the three caches report in this order.
    EXPECT_THAT(ReportTexts(),
                ElementsAre("[INFO] LayerManager: Cache invalidated due to project change",
                            "[INFO] MaterialManager: Cache invalidated due to project change",
                            "[INFO] BIMImportSettings: Settings invalidated due to project change"));
}

} // namespace
