#include "Fixtures.hpp"
#include "HostTest.hpp"
#include "JSValueJson.hpp"
#include "LoadedAddOn.hpp"
#include "ModelDriver.hpp"
#include "PageDriver.hpp"
#include "PaletteDriver.hpp"
#include "PaletteIds.hpp"
#include "ScriptedPage.hpp"
#include "StartedAddOnTest.hpp"
#include "WallProjects.hpp"

namespace {

using TavroTest::BrowserPaletteGuid;
using TavroTest::NativePaletteGuid;
using ::testing::Contains;
using ::testing::ElementsAre;

// The add-on loaded from Tavro.apx as the host loads it.
class PalettesFlowTest : public TavroTest::StartedAddOnTest {
protected:
    void TearDown() override {
        // Unloading comes before the counts, because palettes still open are released only by the
        // module's static destructors.
        Unload();
        EXPECT_EQ(HostDriver::LivePaletteCount(NativePaletteGuid()), 0);
        EXPECT_EQ(HostDriver::LivePaletteCount(BrowserPaletteGuid()), 0);
        HostTest::TearDown();
    }

    // Returns the answer of a page function as JSON; without argumentJson the argument stays a
    // null reference. A text answer comes back in quotes with its inner quotes escaped, so
    // functions that answer with JSON text are compared with the escaped form, while
    // getPluginVersion returns an object and is not escaped.
    static std::string Call(const char* method, const char* argumentJson = nullptr) {
        GS::Ref<JS::Base> argument;
        if (argumentJson != nullptr)
            argument = HostDriver::JsonToJSValue(argumentJson, nullptr);
        auto result = HostDriver::CallPageFunction("ACAPI", method, argument);
        EXPECT_TRUE(result.called) << result.error;
        return HostDriver::JSValueToJson(result.value);
    }
};

TEST_F(PalettesFlowTest, MenuDownloadPageCallsAndQuit) {
    ASSERT_EQ(HostDriver::RunMenuCommand(32505, 1), NoError);
    ASSERT_TRUE(HostDriver::Palette(NativePaletteGuid()).visible);
    ASSERT_EQ(HostDriver::ClickItem(NativePaletteGuid(), 2), HostDriver::ClickOutcome::Delivered);
    EXPECT_EQ(HostDriver::BrowserURL(), GS::UniString("https://app.tavro.example/download"));
    // The default page defines no function: both start-up scripts fail and are reported.
    EXPECT_THAT(ReportTexts(), Contains("Failed to execute JavaScript: loadPluginVersion()"));
    EXPECT_THAT(ReportTexts(), Contains("Failed to execute JavaScript: TAVRO.archicad.onSelectionChanged ()"));

    EXPECT_EQ(Call("getPluginVersion"), R"({"major":1,"minor":0,"patch":10,"string":"1.0.10"})");
    EXPECT_EQ(Call("getWorkingUnits"),
              R"({"isMetric":1,"lengthDecimals":3,"lengthUnit":"meter","lengthUnitCode":2,"roundInch":64})");
    API_Guid zone =
        HostDriver::AddElement(API_ZoneID, APIGuidFromString("{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}"));
    HostDriver::SetSelection({HostDriver::AddElement(API_WallID), zone});
    EXPECT_EQ(Call("getSelection"), R"("[\"{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}\"]")");
    EXPECT_EQ(Call("launchBrowser", R"("https://www.tavro.example/")"),
              R"("{\"success\":true,\"message\":\"Browser launched\"}")");
    EXPECT_EQ(Call("closeBrowserPalette"), R"("{\"success\":true,\"message\":\"BrowserPalette closed\"}")");
    EXPECT_FALSE(HostDriver::Palette(BrowserPaletteGuid()).visible);

    EXPECT_TRUE(HostDriver::FireProjectEvent(APINotify_Quit));
    EXPECT_FALSE(HostDriver::Palette(NativePaletteGuid()).exists);
    EXPECT_FALSE(HostDriver::HasBrowser());
}

// Generate Plan in the model: a click in the room stores its zone text for the page; a click
// outside every room shows why nothing was found.
TEST_F(PalettesFlowTest, GeneratePlanFindsTheRoomAroundTheClickOrReportsThatThereIsNone) {
    TavroTest::OpenWalls(TavroTest::RectangleRoom());
    ASSERT_EQ(HostDriver::RunMenuCommand(32505, 1), NoError);
    HostDriver::QueuePoint({10.0, 2.0, 0.0});
    ASSERT_EQ(HostDriver::ClickItem(NativePaletteGuid(), 1), HostDriver::ClickOutcome::Delivered);
    const std::string noRoom =
        "Failed to extract zone boundary (error: -2130313102). Automatic zone creation failed and wall-based "
        "detection could not find an enclosed area. Try placing a zone manually in Archicad first.";
    EXPECT_EQ(HostDriver::Palette(NativePaletteGuid()).items.at(3).text,
              GS::UniString(("Error: " + noRoom).c_str()));
    EXPECT_FALSE(HostDriver::HasBrowser());
    EXPECT_EQ(ReportTexts().back(), "[ERROR] TavroPalette: " + noRoom);

    TavroTest::ShowPageInEveryBrowser(std::make_shared<TavroTest::ScriptedPage>());
    HostDriver::QueuePoint({1.5, 2.0, 0.0});
    ASSERT_EQ(HostDriver::ClickItem(NativePaletteGuid(), 1), HostDriver::ClickOutcome::Delivered);
    EXPECT_EQ(HostDriver::Palette(NativePaletteGuid()).items.at(3).text, GS::UniString());
    EXPECT_THAT(Call("getSelection"), ::testing::EndsWith(R"(\"reference\":{\"x\":1500.0,\"y\":2000.0}}")"));
    EXPECT_THAT(HostDriver::Violations(), ::testing::IsEmpty());
}

// Unloading with both palettes open releases them through the static destructors; the native
// palette's destructor takes the stored-room lock, which must still exist then.
TEST_F(PalettesFlowTest, UnloadingWithBothPalettesOpenReleasesThem) {
    auto page = std::make_shared<TavroTest::ScriptedPage>();
    TavroTest::ShowPageInEveryBrowser(page);
    ASSERT_EQ(HostDriver::RunMenuCommand(32505, 1), NoError);
    ASSERT_EQ(HostDriver::ClickItem(NativePaletteGuid(), 3), HostDriver::ClickOutcome::Delivered);
    // Item 3 does not go straight to the upload page: the browser loads its start page first, and
    // the exact list fixes that order.
    EXPECT_THAT(page->urls, ElementsAre("https://app.tavro.example/", "https://app.tavro.example/upload"));
    // One palette of each kind must be alive here, or the zero counts in TearDown would prove
    // nothing about the release.
    EXPECT_EQ(HostDriver::LivePaletteCount(NativePaletteGuid()), 1);
    EXPECT_EQ(HostDriver::LivePaletteCount(BrowserPaletteGuid()), 1);
    // TearDown unloads the module and finds no palette left.
}

} // namespace
