#include "PaletteTest.hpp"

#include "PageMethods.hpp"
#include "WindowsDriver.hpp"

#include <cmath>
#include <functional>

namespace {

using TavroTest::BrowserPaletteGuid;
using TavroTest::NativePaletteGuid;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using NativePaletteTest = TavroTest::PaletteTest;

// The room searches so far: each tries a temporary zone first.
std::size_t Searches() {
    // The undo steps pile up during a test, so a caller interested in one attempt has to subtract
    // the count taken before it.
    std::size_t count = 0;
    for (const auto& step : HostDriver::UndoSteps())
        count += step.name == "Extract Zone Boundary" ? 1 : 0;
    return count;
}

// Three runs of the menu command go through create, hide and show again. The live count of 1 at
// the end shows that toggling reuses the palette.
TEST_F(NativePaletteTest, TheMenuCreatesThePaletteFromItsDialogAndThenTogglesIt) {
    Menu();
    auto palette = Native();
    ASSERT_TRUE(palette.exists);
    EXPECT_TRUE(palette.visible);
    EXPECT_TRUE(palette.processingEvents);
    EXPECT_EQ(palette.title, GS::UniString("Tavro"));
    EXPECT_EQ(palette.width, 240);
    EXPECT_EQ(palette.height, 200);
    // ASSERT ends the test here, since the indexes 0 to 4 below need five items. Clicks count from
    // 1, so items[0] is button 1, and items[3] is the status line, empty at the start.
    ASSERT_EQ(palette.items.size(), 5u);
    EXPECT_EQ(palette.items[0].text, GS::UniString("Generate Plan"));
    EXPECT_EQ(palette.items[3].text, GS::UniString());
    EXPECT_EQ(palette.items[4].text, GS::UniString("v1.0.10 (Beta)"));
    EXPECT_TRUE(HostDriver::KeptInMemory());
    // The version check's lines come first; its service is not reachable here, which allows.
    EXPECT_THAT(LinesWith("] TavroPalette: "),
                ElementsAre("[INFO] TavroPalette: Creating singleton instance",
                            "[INFO] TavroPalette: Palette created successfully"));

    Menu();
    EXPECT_FALSE(Native().visible);
    Menu();
    EXPECT_TRUE(Native().visible);
    EXPECT_EQ(HostDriver::LivePaletteCount(NativePaletteGuid()), 1);
}

TEST_F(NativePaletteTest, RegistersBothPalettesWithTheirReferenceIdentifiers) {
    auto windows = HostDriver::ModelessWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].guid, GSGuid2APIGuid(BrowserPaletteGuid()));
    // Both reference identifiers have their top bit set and are negative as Int32; the cast keeps
    // both sides of the comparison signed.
    EXPECT_EQ(windows[0].referenceID, static_cast<Int32>(0x95D50D90u));
    EXPECT_EQ(windows[1].guid, GSGuid2APIGuid(NativePaletteGuid()));
    EXPECT_EQ(windows[1].referenceID, static_cast<Int32>(0xACF10717u));
    EXPECT_EQ(windows[0].flags, 1015u);
    EXPECT_EQ(windows[1].flags, 1015u);
    EXPECT_TRUE(HostDriver::HasSelectionHandler());
}

// The palette-control messages 1 to 7 for both palettes, from each starting state.
TEST_F(NativePaletteTest, PaletteMessagesActOnThePaletteThatExists) {
    // Unscoped, so the failure text can pass a start to std::to_string, which prints it as 0 to 3.
    enum Start { None, Shown, Hidden, ShownDisabled };
    // The three flags are the state expected after the message. The value of enabled is compared
    // per listed item, so it decides nothing where the palette lists no items.
    struct Case {
        bool native;
        Start start;
        API_PaletteMessageID message;
        bool exists;
        bool visible;
        bool enabled;
    };
    // The two palettes differ in one row: the open message creates a missing native palette but no
    // browser palette. Disabling acts on a shown palette only, so the row that starts Hidden still
    // expects enabled items. The value 99 stands outside messages 1 to 7 and must leave a shown
    // palette as it was.
    const Case cases[] = {
        {true, None, APIPalMsg_ClosePalette, false, false, true},
        {true, Shown, APIPalMsg_ClosePalette, true, false, true},
        {true, Shown, APIPalMsg_HidePalette_Begin, true, false, true},
        {true, Hidden, APIPalMsg_HidePalette_End, true, true, true},
        {true, None, APIPalMsg_HidePalette_End, false, false, true},
        {true, Shown, APIPalMsg_DisableItems_Begin, true, true, false},
        {true, Hidden, APIPalMsg_DisableItems_Begin, true, false, true},
        {true, ShownDisabled, APIPalMsg_DisableItems_End, true, true, true},
        {true, None, APIPalMsg_OpenPalette, true, true, true},
        {true, Hidden, APIPalMsg_OpenPalette, true, true, true},
        {true, Shown, static_cast<API_PaletteMessageID>(99), true, true, true},
        {false, None, APIPalMsg_ClosePalette, false, false, true},
        {false, Shown, APIPalMsg_ClosePalette, true, false, true},
        {false, Shown, APIPalMsg_HidePalette_Begin, true, false, true},
        {false, Hidden, APIPalMsg_HidePalette_End, true, true, true},
        {false, Shown, APIPalMsg_DisableItems_Begin, true, true, false},
        {false, ShownDisabled, APIPalMsg_DisableItems_End, true, true, true},
        {false, None, APIPalMsg_OpenPalette, false, false, true},
        {false, Hidden, APIPalMsg_OpenPalette, true, true, true},
    };
    for (const auto& c : cases) {
        // Quit ends both palettes, so a case does not inherit the state that the one before it
        // left behind.
        HostDriver::FireProjectEvent(APINotify_Quit);
        GS::Guid guid = c.native ? NativePaletteGuid() : BrowserPaletteGuid();
        if (c.start != None) {
            // The browser palette has no menu command of its own: it is opened with the native
            // palette's download button, so the native one has to exist first.
            Menu();
            if (!c.native)
                Click(2);
        }
        // Hidden is reached with the close message, whose effect on a shown palette has its own
        // row in the table.
        if (c.start == Hidden)
            TavroTest::SendPaletteMessage(guid, APIPalMsg_ClosePalette);
        if (c.start == ShownDisabled)
            TavroTest::SendPaletteMessage(guid, APIPalMsg_DisableItems_Begin);

        TavroTest::SendPaletteMessage(guid, c.message);

        auto palette = HostDriver::Palette(guid);
        std::string where = std::string(c.native ? "native" : "browser") + " from " +
                            std::to_string(c.start) + ", message " + std::to_string(c.message);
        EXPECT_EQ(palette.exists, c.exists) << where;
        EXPECT_EQ(palette.visible, c.visible) << where;
        for (const auto& item : palette.items)
            EXPECT_EQ(item.enabled, c.enabled) << where << ", item " << item.id;
        // Starts as the opposite of the expected answer, so a handler that never writes to it
        // fails the check.
        bool answer = !c.visible;
        TavroTest::SendPaletteMessage(guid, APIPalMsg_IsPaletteVisible, &answer);
        EXPECT_EQ(answer, c.visible) << where << ", message 7";
    }
}

// Sends Begin and End as a pair to one palette, where the table above sends a single message per
// case.
TEST_F(NativePaletteTest, HidingOfPalettesShowsAgainOnlyWhatItHid) {
    Menu();
    TavroTest::SendPaletteMessage(NativePaletteGuid(), APIPalMsg_HidePalette_Begin);
    EXPECT_FALSE(Native().visible);
    TavroTest::SendPaletteMessage(NativePaletteGuid(), APIPalMsg_HidePalette_End);
    EXPECT_TRUE(Native().visible);
}

TEST_F(NativePaletteTest, TheCloseBoxOnlyHidesThePalette) {
    Menu();
    GeneratePlanAt(1.5, 2.0);
    EXPECT_TRUE(HostDriver::RequestClose(NativePaletteGuid()));
    EXPECT_FALSE(Native().visible);
    EXPECT_TRUE(Native().exists);
    // Closing the native palette leaves the browser page and the stored room alone, so the page
    // can still read it.
    EXPECT_THAT(PageText("getSelection"), RoomClickedAt("1500.0", "2000.0"));
}

TEST_F(NativePaletteTest, GeneratePlanStoresTheRoomAndOpensThePlanPageOnIt) {
    Menu();
    GeneratePlanAt(1.5, 2.0);

    // The room is found at the clicked point, and what the page asks for at that point matches.
    const std::string room = PageText("getSelection");
    // Points go in as metres and the zone text holds millimetres: 1.5 becomes 1500.0 and 2.0
    // becomes 2000.0.
    EXPECT_THAT(room, RoomClickedAt("1500.0", "2000.0"));
    // Checked before getZoneAtPoint, which takes a point of its own, so the list holds only the
    // button's prompt.
    EXPECT_THAT(HostDriver::PointPrompts(), ElementsAre("Click inside a room to find enclosing walls"));
    HostDriver::QueuePoint({1.5, 2.0, 0.0});
    // Equal text shows that the button and the page's own request describe the room in the same
    // way.
    EXPECT_EQ(PageText("getZoneAtPoint"), room);
    auto browser = Browser();
    EXPECT_TRUE(browser.visible);
    EXPECT_EQ(browser.title, GS::UniString("Tavro - Generate Plan"));
    EXPECT_EQ(HostDriver::BrowserURL(), GS::UniString("https://app.tavro.example/generate-plan"));
    // The last two scripts differ only in the space before the parentheses, which lets the ordered
    // match tell them apart.
    EXPECT_THAT(TavroTest::ScriptsRun(),
                ElementsAre("loadPluginVersion()", "TAVRO.archicad.onSelectionChanged ()",
                            "TAVRO.archicad.onSelectionChanged()"));
    EXPECT_THAT(
        ReportTexts(),
        Contains("[INFO] TavroPalette: Triggered onSelectionChanged in production browser on attempt 1"));
    // The first attempt succeeded, so there was no wait before another one.
    EXPECT_THAT(HostDriver::SleepCalls(), IsEmpty());
    EXPECT_EQ(Status(), GS::UniString());

    // The room stays while zones are selected and after it was read.
    HostDriver::SetSelection({HostDriver::AddElement(API_ZoneID)});
    EXPECT_THAT(PageText("getSelection"), RoomClickedAt("1500.0", "2000.0"));
    EXPECT_THAT(PageText("getSelection"), RoomClickedAt("1500.0", "2000.0"));
}

TEST_F(NativePaletteTest, TheStoredRoomSurvivesDownloadAndUploadButNotTheNextAttempt) {
    Menu();
    GeneratePlanAt(1.5, 2.0);
    Click(2);
    EXPECT_THAT(PageText("getSelection"), RoomClickedAt("1500.0", "2000.0"));
    Click(3);
    EXPECT_THAT(PageText("getSelection"), RoomClickedAt("1500.0", "2000.0"));

    // Cancelling yields no new room, so the "[]" below shows that the attempt itself drops the old
    // one instead of waiting for a replacement.
    HostDriver::QueuePointCancel();
    Click(1);
    EXPECT_EQ(PageText("getSelection"), "[]");
}

TEST_F(NativePaletteTest, ASecondGeneratePlanReplacesTheBrowserPalette) {
    Menu();
    GeneratePlanAt(1.5, 2.0);
    Click(2); // the same browser palette now shows the download page
    // One creation for the native palette and one for the browser; the download click added none.
    // The third, below, is the replacement browser.
    ASSERT_EQ(HostDriver::CallCount("DG::Palette"), 2);
    GeneratePlanAt(3.0, 4.0);

    EXPECT_EQ(HostDriver::CallCount("DG::Palette"), 3);
    EXPECT_EQ(HostDriver::LivePaletteCount(BrowserPaletteGuid()), 1);
    EXPECT_EQ(HostDriver::BrowserURL(), GS::UniString("https://app.tavro.example/generate-plan"));
    EXPECT_EQ(Browser().title, GS::UniString("Tavro - Generate Plan"));
    EXPECT_THAT(
        ReportTexts(),
        Contains("[INFO] TavroPalette: Browser exists - destroying to force fresh load with new zone data"));
    // The page object belongs to the browser that was replaced, so the new one must have the full
    // set of functions registered again.
    EXPECT_EQ(HostDriver::PageObjectFunctions("ACAPI").size(), TavroTest::PageMethods().size());
    EXPECT_THAT(PageText("getSelection"), RoomClickedAt("3000.0", "4000.0"));
}

// Every way "Generate Plan" can end without a room: the status line, the last report line, and
// an open browser palette left as it was.
TEST_F(NativePaletteTest, GeneratePlanFailuresShowTheirStatusAndStoreNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* status;
        const char* lastLine;
        std::size_t searches;
    };
    const double nan = std::nan("");
    const std::string noRoom =
        "Failed to extract zone boundary (error: -2130313102). Automatic zone creation failed and wall-based "
        "detection could not find an enclosed area. Try placing a zone manually in Archicad first.";
    const std::string noRoomStatus = "Error: " + noRoom, noRoomLine = "[ERROR] TavroPalette: " + noRoom;
    const char* const kNoRoomStatus = noRoomStatus.c_str();
    const char* const kNoRoomLine = noRoomLine.c_str();
    const Case cases[] = {
        {"cancel", [] { HostDriver::QueuePointCancel(); }, "",
         "[INFO] TavroPalette: User cancelled point selection", 0},
        {"point input error", [] { HostDriver::FailNthCall("ACAPI_UserInput_GetPoint", 1, APIERR_GENERAL); },
         "Error: Failed to get point (code: -2130313215)",
         "[ERROR] TavroPalette: Error: Failed to get point (code: -2130313215)", 0},
        {"NaN x",
         [nan] {
             HostDriver::QueuePoint({nan, 1.0, 0.0});
         },
         "Error: Invalid point coordinates",
         "[ERROR] TavroPalette: Invalid point coordinates (NaN or infinity)", 0},
        {"infinite y",
         [] {
             HostDriver::QueuePoint({1.0, INFINITY, 0.0});
         },
         "Error: Invalid point coordinates",
         "[ERROR] TavroPalette: Invalid point coordinates (NaN or infinity)", 0},
        {"NaN z is not looked at",
         [nan] {
             HostDriver::QueuePoint({10.0, 1.0, nan});
         },
         kNoRoomStatus, kNoRoomLine, 1},
        {"no room",
         [] {
             HostDriver::QueuePoint({10.0, 1.0, 0.0});
         },
         kNoRoomStatus, kNoRoomLine, 1},
    };
    Menu();
    Click(2); // an open browser palette on the download page
    for (const auto& c : cases) {
        GeneratePlanAt(1.0, 1.0); // a stored room that the attempt must clear
        Click(2);
        const std::size_t searchesBefore = Searches();
        int palettesMade = HostDriver::CallCount("DG::Palette");

        c.arrange();
        Click(1);

        EXPECT_EQ(Status(), GS::UniString(c.status)) << c.name;
        EXPECT_EQ(ReportTexts().back(), c.lastLine) << c.name;
        EXPECT_EQ(Searches() - searchesBefore, c.searches) << c.name;
        EXPECT_EQ(PageText("getSelection"), "[]") << c.name;
        EXPECT_EQ(HostDriver::CallCount("DG::Palette"), palettesMade) << c.name;
        EXPECT_EQ(HostDriver::BrowserURL(), GS::UniString("https://app.tavro.example/download")) << c.name;
    }
}

TEST_F(NativePaletteTest, ABrowserPaletteThatCannotBeMadeClearsTheNewRoom) {
    Menu();
    // Armed after Menu, so the next palette creation, the one that fails, is the browser's and not
    // the native palette's.
    HostDriver::FailNthCall("DG::Palette", 1, APIERR_MEMFULL);
    GeneratePlanAt(1.5, 2.0);
    EXPECT_EQ(
        Status(),
        GS::UniString("Error: Could not open production browser (DG::Palette failed (error -2130313214))"));
    EXPECT_FALSE(Browser().exists);
    EXPECT_FALSE(HostDriver::HasBrowser());
    // The download button opens a browser at last, which gives the page call somewhere to run.
    Click(2);
    EXPECT_EQ(PageText("getSelection"), "[]");
}

TEST_F(NativePaletteTest, AnExceptionAfterTheRoomSearchShowsUnexpectedError) {
    Menu();
    // On this click the first SetText clears the status and the second reports that no room was
    // found. Failing the second throws after the search, and the handler's own message is then the
    // third call, which works.
    HostDriver::FailNthCall("DG::Item::SetText", 2, APIERR_GENERAL); // the status of the failed search
    GeneratePlanAt(10.0, 1.0);
    EXPECT_EQ(Status(), GS::UniString("Unexpected error occurred"));
    EXPECT_EQ(ReportTexts().back(), "[ERROR] TavroPalette: Exception in OnGeneratePlanButtonClicked");
    EXPECT_FALSE(Browser().exists);
}

// Clearing the status is part of each button's guarded action: when it fails the host gets no
// exception and the status shows the button's error.
TEST_F(NativePaletteTest, AStatusThatCannotBeClearedShowsTheButtonsError) {
    struct Case {
        short button;
        const char* status;
        const char* line;
    };
    const Case cases[] = {
        {1, "Unexpected error occurred", "[ERROR] TavroPalette: Exception in OnGeneratePlanButtonClicked"},
        {2, "Error opening download page", "[ERROR] TavroPalette: Exception in OnDownloadButtonClicked"},
        {3, "Error opening upload page", "[ERROR] TavroPalette: Exception in OnUploadButtonClicked"},
    };
    Menu();
    for (const auto& c : cases) {
        // Only the next SetText fails, the one that clears the status; the call that writes the
        // error text succeeds. Clearing comes first, so button 1 needs no queued point and no
        // button gets as far as opening a browser.
        HostDriver::FailNthCall("DG::Item::SetText", 1, APIERR_GENERAL);
        EXPECT_NO_THROW(Click(c.button)) << c.button;
        EXPECT_EQ(Status(), GS::UniString(c.status)) << c.button;
        EXPECT_EQ(ReportTexts().back(), c.line) << c.button;
    }
    EXPECT_FALSE(Browser().exists);
}

TEST_F(NativePaletteTest, ProjectEventsClearTheRoomAndQuitEndsBothPalettes) {
    struct Case {
        API_NotifyEventID event;
        bool palettesStay;
    };
    for (const Case& c :
         {Case{APINotify_New, true}, Case{APINotify_Open, true}, Case{APINotify_Quit, false}}) {
        // Run only when the palette is missing, since the command would hide one that is already
        // shown.
        if (!Native().exists)
            Menu();
        GeneratePlanAt(1.5, 2.0);
        // Proves that a room was stored, without which the "[]" after the event would say nothing.
        ASSERT_THAT(PageText("getSelection"), RoomClickedAt("1500.0", "2000.0"));

        EXPECT_TRUE(HostDriver::FireProjectEvent(c.event));

        EXPECT_EQ(Native().exists, c.palettesStay) << c.event;
        EXPECT_EQ(Browser().exists, c.palettesStay) << c.event;
        // After Quit there is no browser page left to ask.
        if (c.palettesStay) {
            EXPECT_EQ(PageText("getSelection"), "[]") << c.event;
        }
    }
    EXPECT_THAT(ReportTexts(), Contains("[INFO] TavroPalette: Destroying singleton instance"));
}

TEST_F(NativePaletteTest, AnUnregisteredEventChangesNothing) {
    Menu();
    GeneratePlanAt(1.5, 2.0);
    // False means that no handler took the event: Save is not among the events the add-on listens
    // to.
    EXPECT_FALSE(HostDriver::FireProjectEvent(APINotify_Save));
    EXPECT_TRUE(Native().exists);
    EXPECT_THAT(PageText("getSelection"), RoomClickedAt("1500.0", "2000.0"));
}

TEST_F(NativePaletteTest, TheHostsOpenMessageNeedsNoMenuCommand) {
    TavroTest::SendPaletteMessage(NativePaletteGuid(), APIPalMsg_OpenPalette);
    EXPECT_TRUE(Native().visible);
    EXPECT_THAT(ReportTexts(), Contains("[INFO] TavroPalette: Creating singleton instance"));
}

TEST_F(NativePaletteTest, APaletteThatCannotBeMadeLeavesTheHostCallsQuiet) {
    HostDriver::FailNthCall("DG::Palette", 1, APIERR_MEMFULL);
    // Menu itself asserts NoError, so the host must see success from the command even though the
    // palette could not be created.
    Menu();
    EXPECT_FALSE(Native().exists);
    // The planned failure covers one creation only, so it is armed again for the message route.
    HostDriver::FailNthCall("DG::Palette", 1, APIERR_MEMFULL);
    TavroTest::SendPaletteMessage(NativePaletteGuid(), APIPalMsg_OpenPalette);
    EXPECT_FALSE(Native().exists);
    EXPECT_THAT(ReportTexts(), Contains("[ERROR] TavroPalette: Exception in PaletteControlCallBack"));
    // With no failure armed the same command works, so the two failed attempts left nothing behind
    // that blocks a new palette.
    Menu();
    EXPECT_TRUE(Native().visible);
}

} // namespace
