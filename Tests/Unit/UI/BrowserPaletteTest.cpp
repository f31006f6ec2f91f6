#include "PaletteTest.hpp"

#include "JSValueJson.hpp"
#include "PageMethods.hpp"
#include "UI/BrowserPalette.hpp"

namespace {

using TavroTest::BrowserPaletteGuid;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using BrowserPaletteTest = TavroTest::PaletteTest;

// The rfind at position 0 tests for a prefix. Order and repeats are kept, so the tests can count
// one line for each failing script.
std::vector<std::string> ScriptFailureLines(const std::vector<std::string>& lines) {
    std::vector<std::string> failures;
    for (const auto& line : lines)
        if (line.rfind("Failed to execute JavaScript: ", 0) == 0)
            failures.push_back(line);
    return failures;
}

TEST_F(BrowserPaletteTest, DownloadOpensTheBrowserOnTheBaseAddressThenLoadsItsPage) {
    page->failure = "ReferenceError: TAVRO is not defined";
    Menu();
    Click(2);
    EXPECT_THAT(TavroTest::AddressesLoaded(),
                ElementsAre("https://app.tavro.example/", "https://app.tavro.example/download"));
    EXPECT_THAT(TavroTest::ScriptsRun(),
                ElementsAre("loadPluginVersion()", "TAVRO.archicad.onSelectionChanged ()"));
    auto browser = Browser();
    EXPECT_TRUE(browser.visible);
    EXPECT_EQ(browser.title, GS::UniString("Tavro - Download"));
    EXPECT_EQ(browser.width, 450);
    EXPECT_EQ(browser.height, 180);
    // Each failing start-up script leaves one report line naming it (the host gives no reason).
    EXPECT_THAT(ScriptFailureLines(ReportTexts()),
                ElementsAre("Failed to execute JavaScript: loadPluginVersion()",
                            "Failed to execute JavaScript: TAVRO.archicad.onSelectionChanged ()"));
    EXPECT_EQ(Status(), GS::UniString());
    EXPECT_THAT(HostDriver::PageObjectFunctions("ACAPI"),
                ::testing::UnorderedElementsAreArray(TavroTest::PageMethods()));
}

TEST_F(BrowserPaletteTest, DownloadAndUploadReuseTheBrowserPalette) {
    Menu();
    Click(2);
    // Closing hides the palette and does not destroy it, which is why the next click can show the
    // same one with a new title.
    ASSERT_TRUE(HostDriver::RequestClose(BrowserPaletteGuid()));
    EXPECT_FALSE(Browser().visible);
    Click(3);
    EXPECT_TRUE(Browser().visible);
    EXPECT_EQ(Browser().title, GS::UniString("Tavro - Upload"));
    EXPECT_EQ(HostDriver::BrowserURL(), GS::UniString("https://app.tavro.example/upload"));
    Click(2);
    EXPECT_EQ(HostDriver::BrowserURL(), GS::UniString("https://app.tavro.example/download"));
    EXPECT_EQ(HostDriver::CallCount("DG::Palette"), 2); // the native palette and one browser palette
    EXPECT_EQ(HostDriver::CallCount("DG::Browser::RegisterAsynchJSObject"), 1);
    // Still the two start-up scripts of the first click: reopening the palette and changing the
    // page run no further ones.
    EXPECT_EQ(TavroTest::ScriptsRun().size(), 2u);
}

TEST_F(BrowserPaletteTest, AFailedPageLoadShowsTheButtonsStatus) {
    struct Case {
        short button;
        const char* status;
        const char* line;
    };
    const Case cases[] = {
        {2, "Error opening download page", "[ERROR] TavroPalette: Exception in OnDownloadButtonClicked"},
        {3, "Error opening upload page", "[ERROR] TavroPalette: Exception in OnUploadButtonClicked"},
    };
    Menu();
    for (const auto& c : cases) {
        // The count starts when the fault is set. On the first row no palette exists yet, so load
        // 1 is the base address and load 2 the button's page. On the second row the palette from
        // the first is there, and the next load is already the button's page.
        HostDriver::FailNthCall("DG::Browser::LoadURL",
                                HostDriver::Palette(BrowserPaletteGuid()).exists ? 1 : 2, APIERR_GENERAL);
        Click(c.button);
        EXPECT_EQ(Status(), GS::UniString(c.status));
        EXPECT_EQ(ReportTexts().back(), c.line);
        EXPECT_TRUE(Browser().exists); // a palette made before the failure stays
        Click(c.button);
        EXPECT_EQ(Status(), GS::UniString()); // the next attempt starts with an empty status
    }
}

// A palette call that fails while the host's message is handled stays in the callback: the host
// gets 0 and no exception, the palette stays as it was, and the failure is logged.
TEST_F(BrowserPaletteTest, AFailingPaletteCallInAMessageDoesNotReachTheHost) {
    struct Case {
        API_PaletteMessageID message;
        bool hiddenFirst;
        const char* call;
    };
    const Case cases[] = {
        {APIPalMsg_ClosePalette, false, "DG::ModelessBase::Hide"},
        {APIPalMsg_HidePalette_Begin, false, "DG::ModelessBase::Hide"},
        {APIPalMsg_HidePalette_End, true, "DG::ModelessBase::Show"},
        {APIPalMsg_OpenPalette, true, "DG::ModelessBase::Show"},
        {APIPalMsg_DisableItems_Begin, false, "DG::Panel::DisableItems"},
    };
    Menu();
    Click(2);
    const Int32 reference = TavroTest::RegisteredReference(BrowserPaletteGuid());
    for (const auto& c : cases) {
        // Puts the palette into the opposite state first, so that a Show or Hide that took effect
        // despite the fault would change its visibility. This has to come before the fault is set,
        // or this message would use it up.
        HostDriver::SendPaletteMessage(reference,
                                       c.hiddenFirst ? APIPalMsg_ClosePalette : APIPalMsg_OpenPalette, 0);
        HostDriver::FailNthCall(c.call, 1, APIERR_GENERAL);
        // Starts as an error, so that the check for NoError fails if the call throws and assigns
        // nothing.
        GSErrCode code = APIERR_GENERAL;
        EXPECT_NO_THROW(code = HostDriver::SendPaletteMessage(reference, c.message, 0)) << c.message;
        EXPECT_EQ(code, NoError) << c.message;
        EXPECT_EQ(Browser().visible, !c.hiddenFirst) << c.message;
        EXPECT_EQ(ReportTexts().back(), "[ERROR] BrowserPalette: Exception in PaletteControlCallBack")
            << c.message;
    }
}

TEST_F(BrowserPaletteTest, SelectionChangesReachThePageWhileABrowserPaletteExists) {
    // With no browser palette yet, the host's notification succeeds and runs no script.
    EXPECT_EQ(HostDriver::FireSelectionChange(), NoError);
    EXPECT_THAT(TavroTest::ScriptsRun(), IsEmpty());
    Menu();
    Click(2);
    ASSERT_TRUE(HostDriver::RequestClose(BrowserPaletteGuid())); // hidden still counts
    EXPECT_EQ(HostDriver::FireSelectionChange(), NoError);
    EXPECT_EQ(TavroTest::ScriptsRun().back(), "TAVRO.archicad.onSelectionChanged ()");
    // The second start-up script has the same text as the one run on a selection change, so the
    // last entry alone proves nothing; the count going from two to three does.
    EXPECT_EQ(TavroTest::ScriptsRun().size(), 3u);
}

TEST_F(BrowserPaletteTest, AFailedScriptIsWrittenAsLiteralText) {
    page->failure = "SyntaxError";
    Menu();
    Click(2);
    BrowserPalette::GetInstance().ExecuteJS(GS::UniString("show('100% %s %d loaded')"));
    const auto failures = ScriptFailureLines(ReportTexts());
    ASSERT_EQ(failures.size(), 3u); // the two start-up scripts first
    EXPECT_EQ(failures.back(), "Failed to execute JavaScript: show('100% %s %d loaded')");
    for (const auto& line : HostDriver::ReportLines())
        EXPECT_FALSE(line.alert);
}

// A browser item that throws: the exception's message is written, and nothing is thrown on.
TEST_F(BrowserPaletteTest, AThrowingBrowserItemIsReportedWithItsMessage) {
    Menu();
    Click(2);
    HostDriver::FailNthCall("DG::Browser::ExecuteJS", 1, APIERR_GENERAL);
    EXPECT_NO_THROW(BrowserPalette::GetInstance().ExecuteJS(GS::UniString("loadPluginVersion()")));
    EXPECT_THAT(ScriptFailureLines(ReportTexts()).back(),
                testing::StartsWith("Failed to execute JavaScript: DG::Browser::ExecuteJS failed (error "));
}

TEST_F(BrowserPaletteTest, TheBrowserFollowsThePalettesSize) {
    Menu();
    Click(2);
    // The arguments are changes in size, not new sizes: 450 + 100 = 550 wide and 180 + 50 = 230
    // high. The second call starts from there and gives 350 by 200. Item 0 is the browser control,
    // which has to match the palette after each step.
    ASSERT_TRUE(HostDriver::ResizePalette(BrowserPaletteGuid(), 100, 50));
    auto browser = Browser();
    EXPECT_EQ(browser.width, 550);
    EXPECT_EQ(browser.height, 230);
    EXPECT_EQ(browser.items.at(0).width, 550);
    EXPECT_EQ(browser.items.at(0).height, 230);
    ASSERT_TRUE(HostDriver::ResizePalette(BrowserPaletteGuid(), -200, -30));
    EXPECT_EQ(Browser().items.at(0).width, 350);
    EXPECT_EQ(Browser().items.at(0).height, 200);
}


// A palette of the add-on's browser dialog, with the browser item, as the host's kit declares it.
class BareBrowserPalette : public DG::Palette {
public:
    BareBrowserPalette()
        : DG::Palette(ACAPI_GetOwnResModule(), 32500, ACAPI_GetOwnResModule(), GS::Guid::Generate()),
          browser(*this, 1) {}
    DG::Browser browser;
};

class OpenCounter : public DG::PanelObserver {
public:
    void PanelOpened(const DG::PanelOpenEvent&) override { ++opened; }
    int opened = 0;
};

TEST_F(BrowserPaletteTest, ExecuteJSAnswersWhetherThePageRanTheScript) {
    BareBrowserPalette palette;
    EXPECT_TRUE(palette.browser.ExecuteJS(GS::UniString("ok()")));
    page->failure = "ReferenceError: ok is not defined";
    EXPECT_FALSE(palette.browser.ExecuteJS(GS::UniString("ok()")));
    const auto events = HostDriver::BrowserEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, HostDriver::BrowserEvent::Fail);
    EXPECT_EQ(events.back().message, "ReferenceError: ok is not defined");
}

TEST_F(BrowserPaletteTest, ObjectsAreRegisteredByReferenceReplacedByNameAndUnregistered) {
    BareBrowserPalette palette;
    auto objectAnswering = [](const char* answer) {
        GS::Ref<JS::Object> object = new JS::Object(GS::UniString("X"));
        object->AddItem(new JS::Function(GS::UniString("f"), [answer](GS::Ref<JS::Base>) -> GS::Ref<JS::Base> {
            return new JS::Value(answer);
        }));
        return object;
    };
    EXPECT_FALSE(palette.browser.RegisterAsynchJSObject(GS::Ref<JS::Object>()));
    GS::Ref<JS::Object> first = objectAnswering("first");
    ASSERT_TRUE(palette.browser.RegisterAsynchJSObject(first));
    EXPECT_EQ(first.GetRefCount(), 2); // the browser holds it too
    EXPECT_EQ(HostDriver::JSValueToJson(HostDriver::CallPageFunction("X", "f").value), "\"first\"");
    ASSERT_TRUE(palette.browser.RegisterAsynchJSObject(objectAnswering("second")));
    EXPECT_EQ(first.GetRefCount(), 1);
    EXPECT_EQ(HostDriver::JSValueToJson(HostDriver::CallPageFunction("X", "f").value), "\"second\"");
    EXPECT_EQ(HostDriver::CallPageFunction("X", "g").error, "X has no function g");
    palette.browser.UnregisterJSObject(GS::UniString("X"));
    EXPECT_EQ(HostDriver::CallPageFunction("X", "f").error, "the page has no object X");
}

TEST_F(BrowserPaletteTest, LoadHTMLShowsTheTextWithoutAnAddress) {
    BareBrowserPalette palette;
    palette.browser.LoadURL(GS::UniString("https://app.tavro.example/"));
    palette.browser.LoadHTML(GS::UniString("<p>offline</p>"));
    const auto events = HostDriver::BrowserEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, HostDriver::BrowserEvent::Html);
    EXPECT_EQ(events.back().text, "<p>offline</p>");
    EXPECT_EQ(HostDriver::BrowserURL(), GS::UniString());
}

TEST_F(BrowserPaletteTest, PanelOpenedReachesObserversWhenAHiddenPanelIsShown) {
    BareBrowserPalette palette;
    OpenCounter counter;
    palette.Attach(counter);
    palette.Show();
    EXPECT_EQ(counter.opened, 0); // no event processing yet
    palette.Hide();
    palette.BeginEventProcessing();
    palette.Show();
    palette.Show();
    EXPECT_EQ(counter.opened, 1);
    palette.Hide();
    palette.Show();
    EXPECT_EQ(counter.opened, 2);
    palette.Detach(counter);
}

} // namespace
