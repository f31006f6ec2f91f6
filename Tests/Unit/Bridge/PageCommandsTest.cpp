#include "Bridge/BrowserCommands.hpp"
#include "Bridge/PreferencesCommands.hpp"
#include "Bridge/SelectionCommands.hpp"
#include "Bridge/VersionCommands.hpp"
#include "UI/BrowserPalette.hpp"

#include "JSValueJson.hpp"
#include "LinkedAddOnTest.hpp"
#include "ModelDriver.hpp"
#include "PageDriver.hpp"
#include "PageMethods.hpp"
#include "PaletteDriver.hpp"
#include "PaletteIds.hpp"
#include "WindowsDriver.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PageCommandsTest = TavroTest::LinkedAddOnTest;
using LaunchBrowserTest = TavroTest::HostTest; // needs no started add-on

// An answer that is itself a JS text gains outer quotes and escaped inner ones here. So an
// expected "\"[]\"" means a text holding JSON, while an expectation that starts with a bare brace
// means a real JS object.
std::string Json(const GS::Ref<JS::Base>& value) {
    return HostDriver::JSValueToJson(value);
}
// The length is passed explicitly so that a NUL inside the text survives. The address given with
// 23 bytes needs this: 18 bytes before the NUL, the NUL itself and 4 after it.
GS::Ref<JS::Base> Text(const std::string& text) {
    return GS::Ref<JS::Base>(
        new JS::Value(GS::UniString(text.c_str(), static_cast<USize>(text.size()), CC_UTF8)));
}
std::string Quoted(const API_Guid& guid) {
    return "\"" + std::string(APIGuidToString(guid).ToCStr().Get()) + "\"";
}

TEST_F(PageCommandsTest, TheRegistryAddsEveryBuiltMethod) {
    JSCommands::BrowserCommands::CloseBrowserPalette(GS::Ref<JS::Base>()); // nothing to close yet
    BrowserPalette::CreateInstance(BrowserPalette::StartPage);
    EXPECT_THAT(HostDriver::PageObjectFunctions("ACAPI"),
                ::testing::UnorderedElementsAreArray(TavroTest::PageMethods()));

    // getSelection ignores what the page passes; the others pass it on.
    HostDriver::SetSelection({HostDriver::AddElement(API_WallID)});
    auto* array = new JS::Array();
    array->AddItem(new JS::Value(GS::UniString("x")));
    GS::Ref<JS::Base> arrayArgument(array);
    EXPECT_EQ(Json(HostDriver::CallPageFunction("ACAPI", "getSelection", arrayArgument).value), "\"[]\"");
    EXPECT_EQ(Json(HostDriver::CallPageFunction("ACAPI", "launchBrowser", arrayArgument).value),
              R"("{\"success\":false,\"error\":\"An error occurred while processing your request.\"}")");
    EXPECT_THAT(ReportTexts(), testing::Contains("[ERROR] JSCommandWrapper: GS::Exception: Bad cast."));
}

TEST_F(PageCommandsTest, GetSelectionListsTheSelectedZonesInSelectionOrder) {
    API_Guid zone1 = HostDriver::AddElement(API_ZoneID);
    API_Guid zone2 = HostDriver::AddElement(API_ZoneID);
    API_Guid wall = HostDriver::AddElement(API_WallID);
    API_Guid slab = HostDriver::AddElement(API_SlabID);
    struct Case {
        const char* name;
        std::vector<API_Guid> selection;
        std::string expected;
    };
    // The third case selects zone2 before zone1, the reverse of their creation, so an answer
    // sorted by creation would fail. The wall between them must drop out without leaving a gap or
    // an extra comma.
    const Case cases[] = {
        {"nothing", {}, "[]"},
        {"walls only", {wall}, "[]"},
        {"zones and a wall", {zone2, wall, zone1}, "[" + Quoted(zone2) + "," + Quoted(zone1) + "]"},
        {"one zone among others", {slab, zone1, wall}, "[" + Quoted(zone1) + "]"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(HostDriver::SetSelection(c.selection)) << c.name;
        // Both sides go through Json, so the quotes around each GUID are escaped in the same way
        // on both.
        EXPECT_EQ(Json(JSCommands::SelectionCommands::GetSelection(GS::Ref<JS::Base>())),
                  Json(Text(c.expected)))
            << c.name;
    }
}

TEST_F(PageCommandsTest, GetSelectionLeavesOutWhatItCannotReadAndFreesTheMarquee) {
    API_Guid zone1 = HostDriver::AddElement(API_ZoneID);
    API_Guid zone2 = HostDriver::AddElement(API_ZoneID);
    HostDriver::SetSelection({zone1, zone2});
    HostDriver::SetMarquee({{0, 0}, {1, 0}, {1, 1}});
    // The baseline is taken after the elements, the selection and the marquee exist, so a
    // difference at the end can only come from the two GetSelection calls.
    std::size_t blocks = HostDriver::LiveMemoryBlocks();

    // The first header read belongs to zone1, the first selected element. Its failure drops that
    // zone only, and zone2 is still listed.
    HostDriver::FailNthCall("ACAPI_Element_GetHeader", 1, APIERR_BADID);
    EXPECT_EQ(Json(JSCommands::SelectionCommands::GetSelection(GS::Ref<JS::Base>())),
              Json(Text("[" + Quoted(zone2) + "]")));
    // The call number counts from here and not from the start of the test: one ACAPI_Selection_Get
    // has already been made, and the next one fails. The page then gets an empty list rather than
    // an error.
    HostDriver::FailNthCall("ACAPI_Selection_Get", 1, APIERR_GENERAL);
    EXPECT_EQ(Json(JSCommands::SelectionCommands::GetSelection(GS::Ref<JS::Base>())), "\"[]\"");

    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocks);
    // One call for each GetSelection, so the refused one was not tried again.
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Selection_Get"), 2);
}

TEST_F(PageCommandsTest, GetPluginVersionAnswersNumbersAndTheVersionText) {
    // The answer is a JS object, not a text holding JSON, hence no outer quotes.
    EXPECT_EQ(Json(JSCommands::VersionCommands::GetPluginVersion(GS::Ref<JS::Base>())),
              R"({"major":1,"minor":0,"patch":10,"string":"1.0.10"})");
}

TEST_F(PageCommandsTest, GetWorkingUnitsNamesEachLengthUnit) {
    struct Case {
        API_LengthTypeID unit;
        Int32 code; // the page's code of the unit
        const char* name;
        int metric;
    };
    const Case cases[] = {
        {API_LengthTypeID::Millimeter, 0, "millimeter", 1},
        {API_LengthTypeID::Centimeter, 1, "centimeter", 1},
        {API_LengthTypeID::Meter, 2, "meter", 1},
        {API_LengthTypeID::Decimeter, 3, "decimeter", 1},
        {API_LengthTypeID::DecInch, 4, "decimal inch", 0},
        {API_LengthTypeID::FracInch, 5, "fractional inch", 0},
        {API_LengthTypeID::DecFoot, 6, "decimal foot", 0},
        {API_LengthTypeID::FootFracInch, 7, "feet & fractional inch", 0},
        {API_LengthTypeID::FootDecInch, 8, "feet & decimal inch", 0},
        {API_LengthTypeID::KiloMeter, 9, "unknown", 0}, // the page's table names codes 0 to 8
        {API_LengthTypeID::Yard, 10, "unknown", 0},
        {static_cast<API_LengthTypeID>(-1), 11, "unknown", 0}, // no unit of the host
        {static_cast<API_LengthTypeID>(2147483647), 11, "unknown", 0},
    };
    for (const auto& c : cases) {
        API_WorkingUnitPrefs prefs = {};
        prefs.lengthUnit = c.unit;
        prefs.lenDecimals = -2;
        prefs.roundInch = 32767;
        HostDriver::SetWorkingUnits(prefs);
        std::string expected = std::string("{\"isMetric\":") + std::to_string(c.metric) +
                               ",\"lengthDecimals\":-2,\"lengthUnit\":\"" + c.name +
                               "\",\"lengthUnitCode\":" + std::to_string(c.code) + ",\"roundInch\":32767}";
        EXPECT_EQ(Json(JSCommands::PreferencesCommands::GetWorkingUnits(GS::Ref<JS::Base>())), expected)
            << c.code;
    }
}

TEST_F(PageCommandsTest, GetWorkingUnitsAnswersTheErrorObjectWhenThePreferencesCannotBeRead) {
    HostDriver::FailNthCall("ACAPI_ProjectSetting_GetPreferences", 1, APIERR_GENERAL);
    EXPECT_EQ(Json(JSCommands::PreferencesCommands::GetWorkingUnits(GS::Ref<JS::Base>())),
              R"({"error":"Failed to retrieve working unit preferences","success":0})");
    EXPECT_THAT(
        ReportTexts(),
        ElementsAre(
            "[ERROR] PreferencesCommands: Failed to get working unit preferences. Error code: -2130313215",
            "[ERROR] API: Failed to retrieve working unit preferences"));
}

TEST_F(LaunchBrowserTest, OpensOnlyPlainHttpAddresses) {
    const std::string accepted = R"("{\"success\":true,\"message\":\"Browser launched\"}")";
    const std::string refused =
        R"("{\"success\":false,\"error\":\"Invalid URL: Must start with http:// or https://\"}")";
    // Blanks, control and format characters are refused with a text that says so.
    const std::string refusedCharacters =
        R"("{\"success\":false,\"error\":\"Invalid URL: Must not contain blanks, control characters or )"
        R"(invisible format characters\"}")";
    const std::string longest = "https://app.tavro.example/" + std::string(2048 - 26, 'a');
    struct Case {
        std::string url;
        bool opens;
        std::string logged = {}; // the address in the refusal's warning, when not the address itself
        bool forCharacters = false;
    };
    const auto characters = [](std::string url, std::string logged = "") {
        return Case{std::move(url), false, std::move(logged), true};
    };
    const Case cases[] = {
        {"https://app.tavro.example/help", true},
        {"https://[::1]:8080/", true},
        {"https://user@app.tavro.example:8443/x?y#z", true},
        // Without a host there is nothing to open.
        {"https://", false},
        {"http://", false},
        {"https:///path", false},
        {"https://:443/", false},
        {"https://user@/", false},
        {"https://?q=1", false},
        {"https://#x", false},
        {"https://[]/", false},
        {"HTTPS://App.Tavro.Example/Help", true},
        {"Http://app.tavro.example", true},
        {longest, true},
        {longest + "a", false, longest + "..."},
        {"", false},
        {"mailto:team@tavro.example", false},
        {"file:///C:/Windows/system.ini", false},
        {"ftp://tavro.example/", false},
        {"javascript:alert(1)", false},
        {" https://app.tavro.example/", false},
        characters("https://app.tavro.example/a b"),
        characters("https://app.tavro.example/\n[ERROR] forged", "https://app.tavro.example/ [ERROR] forged"),
        characters("https://app.tavro.example/\tx", "https://app.tavro.example/ x"),
        characters("https://app.tavro.example/\x7F", "https://app.tavro.example/ "),
        characters("https://app.tavro.example/\xC2\xA0x"),
        characters("https://app.tavro.example/\xE3\x80\x80x"),
        characters(std::string("https://x.example/\0evil", 23), "https://x.example/ evil"),
        // Invisible format characters: right-to-left override, zero width space, byte order mark, soft
        // hyphen, word joiner, a tag character and a musical format character beyond the 16-bit range.
        characters("https://app.tavro.example/\xE2\x80\xAEgpj.exe"),
        characters("https://app.\xE2\x80\x8Btavro.example/"),
        characters("https://app.tavro.example/\xEF\xBB\xBFx"),
        characters("https://app.tavro\xC2\xAD.example/"),
        characters("https://app.tavro.example/\xE2\x81\xA0x"),
        characters("https://app.tavro.example/\xF3\xA0\x81\x81"),
        characters("https://app.tavro.example/\xF0\x9D\x85\xB3"),
        // Visible characters beyond ASCII stay accepted, also beyond the 16-bit range.
        {"https://caf\xC3\xA9.tavro.example/\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", true},
        {"https://app.tavro.example/\xF0\x9F\x98\x80", true},
    };
    for (const auto& c : cases) {
        HostDriver::ResetHost();
        std::string answer = Json(JSCommands::BrowserCommands::LaunchBrowser(Text(c.url)));
        auto launches = HostDriver::ShellLaunches();
        EXPECT_EQ(answer, c.opens ? accepted : c.forCharacters ? refusedCharacters : refused) << c.url;
        ASSERT_EQ(launches.size(), c.opens ? 1u : 0u) << c.url;
        if (c.opens) {
            EXPECT_EQ(launches[0].file, c.url);
            EXPECT_EQ(launches[0].operation, "open");
            EXPECT_EQ(launches[0].parameters, "");
            EXPECT_EQ(launches[0].directory, "");
            EXPECT_EQ(launches[0].showCommand, 1);
            EXPECT_FALSE(launches[0].hasOwner);
        } else {
            const std::string& logged = c.logged.empty() ? c.url : c.logged;
            EXPECT_EQ(ReportTexts().at(0),
                      "[WARNING] BrowserCommands: Invalid URL rejected: " +
                          std::string(GS::UniString(logged.c_str(), CC_UTF8).ToCStr().Get()))
                << c.url;
        }
    }
    EXPECT_EQ(Json(JSCommands::BrowserCommands::LaunchBrowser(GS::Ref<JS::Base>())), refused);

    // An argument that is not a text reads as the empty address; the warning says what it was.
    for (JS::Value* notText : {new JS::Value(42), new JS::Value(true), new JS::Value()}) {
        HostDriver::ResetHost();
        EXPECT_EQ(Json(JSCommands::BrowserCommands::LaunchBrowser(GS::Ref<JS::Base>(notText))), refused);
        EXPECT_THAT(
            ReportTexts(),
            ElementsAre("[WARNING] BrowserCommands: Invalid URL rejected: (the address argument is not a "
                        "text)",
                        "[ERROR] API: Invalid URL: Must start with http:// or https://"));
        EXPECT_THAT(HostDriver::ShellLaunches(), IsEmpty());
    }
}

TEST_F(LaunchBrowserTest, ReportsAShellThatCannotOpenTheAddress) {
    // ShellExecuteW reports success with a value above 32, so 33 and 32 stand on either side of
    // the limit.
    const std::pair<INT_PTR, bool> cases[] = {{33, true}, {32, false}, {2, false}, {0, false}};
    for (auto [result, opens] : cases) {
        HostDriver::ResetHost();
        HostDriver::SetShellExecuteResult(result);
        std::string answer =
            Json(JSCommands::BrowserCommands::LaunchBrowser(Text("https://app.tavro.example/")));
        if (opens) {
            EXPECT_EQ(answer, R"("{\"success\":true,\"message\":\"Browser launched\"}")");
            continue;
        }
        EXPECT_EQ(
            answer,
            R"("{\"success\":false,\"error\":\"Failed to launch browser. Please check your system's default browser settings.\"}")");
        EXPECT_THAT(ReportTexts(), ElementsAre("[WARNING] BrowserCommands: ShellExecuteW failed with code: " +
                                                   std::to_string(result),
                                               "[ERROR] API: Failed to launch browser. Please check your "
                                               "system's default browser settings."));
    }
}

// Closing only hides the palette. The second close therefore finds it still existing and gives the
// same answer as the first. Only after the quit event has removed it does the answer change to
// "already closed".
TEST_F(PageCommandsTest, CloseBrowserPaletteHidesThePaletteUntilItIsGone) {
    BrowserPalette::CreateInstance(BrowserPalette::StartPage);
    BrowserPalette::GetInstance().Show();
    const std::string closed = R"("{\"success\":true,\"message\":\"BrowserPalette closed\"}")";
    EXPECT_EQ(Json(HostDriver::CallPageFunction("ACAPI", "closeBrowserPalette").value), closed);
    EXPECT_FALSE(HostDriver::Palette(TavroTest::BrowserPaletteGuid()).visible);
    EXPECT_EQ(Json(HostDriver::CallPageFunction("ACAPI", "closeBrowserPalette").value), closed);
    EXPECT_TRUE(HostDriver::Palette(TavroTest::BrowserPaletteGuid()).exists);

    HostDriver::FireProjectEvent(APINotify_Quit);
    EXPECT_EQ(Json(JSCommands::BrowserCommands::CloseBrowserPalette(GS::Ref<JS::Base>())),
              R"("{\"success\":true,\"message\":\"BrowserPalette already closed\"}")");
}

} // namespace
