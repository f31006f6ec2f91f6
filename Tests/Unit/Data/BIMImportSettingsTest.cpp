#include "DataTestSupport.hpp"

#include "Data/BIMImportSettings.hpp"
#include "UI/BrowserPalette.hpp"

#include "LinkedAddOnTest.hpp"
#include "PageDriver.hpp"

#include <cmath>
#include <limits>

namespace {

using namespace DataTest;
using ::testing::ElementsAre;
using Settings = JSCommands::BIMImportSettings;

// The page of a browser palette storing and reading the settings through its ACAPI object.
class BIMImportSettings : public TavroTest::LinkedAddOnTest {
protected:
    void SetUp() override {
        LinkedAddOnTest::SetUp();
        // Settings left by an earlier test would otherwise still be in force. Done before the page
        // opens, so a line reported here falls before the mark.
        Settings::InvalidateSettings();
        OpenPage();
    }

    void OpenPage() {
        BrowserPalette::CreateInstance(BrowserPalette::StartPage);
        // Moves the mark past everything reported while the palette opened, so tests see only the
        // lines of their own calls.
        reportMark = ReportTexts().size();
    }
    // Report lines since the page was opened or the last call of Lines.
    std::vector<std::string> Lines() {
        std::vector<std::string> all = ReportTexts();
        std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(reportMark), all.end());
        // Reading consumes the lines: a second call without new reports returns an empty list.
        reportMark = all.size();
        return lines;
    }

    // A call that fails or returns something other than a JS value yields a marker text in angle
    // brackets, so the reason appears in the failed comparison.
    static std::string Call(const char* method, GS::Ref<JS::Base> argument = GS::Ref<JS::Base>()) {
        HostDriver::PageCallResult result =
            HostDriver::CallPageFunction("ACAPI", method, std::move(argument));
        if (!result.called)
            return "<not called: " + result.error + ">";
        auto value = GS::DynamicCast<JS::Value>(result.value);
        return value == nullptr ? "<no string>" : Utf8(value->GetString());
    }
    static std::string Set(GS::Ref<JS::Base> argument) {
        return Call("setBIMImportSettings", std::move(argument));
    }
    static std::string Set(const GS::UniString& text) { return Set(GS::Ref<JS::Base>(new JS::Value(text))); }
    static std::string Get() { return Call("getBIMImportSettings"); }

    // Index * 10 + 1 for a composite, 0 without a mapping.
    static UInt32 Wall(const char* scope, double width) {
        UInt32 index = 0;
        bool composite = false;
        return Settings::GetWallMapping(U(scope), width, index, composite) ? index * 10 + (composite ? 1 : 0)
                                                                           : 0;
    }
    // Returns 0 when there is no mapping. That is unambiguous, because an entry with libInd 0 is
    // not accepted as a mapping.
    static UInt32 Door(const char* id) {
        UInt32 index = 0;
        return Settings::GetDoorMapping(U(id), index) ? index : 0;
    }
    static bool Slab(UInt32& index, bool& composite) { return Settings::GetSlabMapping(index, composite); }

    static constexpr const char* kSaved = "{\"success\":true,\"message\":\"BIM import settings saved\"}";
    // Number of report lines already handed out or skipped.
    std::size_t reportMark = 0;
};

// The text comes back exactly as it was stored, and an empty object stands for no settings.
TEST_F(BIMImportSettings, StoresTheFixtureSettingsAndReadsThemBack) {
    EXPECT_EQ(Get(), "{}");
    const GS::UniString text = ReadFixture("bim_settings.json");
    EXPECT_EQ(Set(text), kSaved);
    EXPECT_EQ(Get(), Utf8(text));
    EXPECT_THAT(
        Lines(),
        ElementsAre("[INFO] BIMImportSettings: Stored 3 wall mappings, slab mapped: yes, 2 door mappings"));

    EXPECT_EQ(Wall("facade", 300.0), 31u); // index 3, composite
    // Widths are rounded to whole millimetres before the lookup: 199.5 and 200.49 both find the
    // entry for 200, while 200.5 already asks for 201.
    EXPECT_EQ(Wall("story", 199.5), 120u); // index 12, building material
    EXPECT_EQ(Wall("story", 200.49), 120u);
    EXPECT_EQ(Wall("story", 200.5), 0u); // story:201
    EXPECT_EQ(Wall("unit", 200.0), 41u);
    EXPECT_EQ(Wall("unit", 100.0), 0u); // "tavro": the builder's own material
    // Scope names are matched by exact case, as are the door identifiers below.
    EXPECT_EQ(Wall("Story", 200.0), 0u);
    UInt32 slabIndex = 0;
    bool slabComposite = false;
    ASSERT_TRUE(Slab(slabIndex, slabComposite));
    EXPECT_EQ(slabIndex, 2u);
    EXPECT_TRUE(slabComposite);
    EXPECT_EQ(Door("door900"), 7u);
    EXPECT_EQ(Door("door700"), 8u);
    EXPECT_EQ(Door("swing"), 0u);
    EXPECT_EQ(Door("Door900"), 0u);
}

// An entry meant to map whose index is no positive whole number is dropped with a WARNING that
// names it; entries not meant to map (no type, "tavro", not an object) are passed over.
TEST_F(BIMImportSettings, EntriesCountOnlyWithAMappingIndex) {
    struct Case {
        const char* json;
        std::vector<std::string> warnings; // "KEY: VALUE"
        const char* log;
    };
    const Case cases[] = {
        {R"({"walls":{"story":{"1":{"type":"composite","index":3.0},"2":{"type":"composite","index":"3"},
             "3":{"type":"composite","index":0},"4":{"type":"composite","index":-2},
             "5":{"type":"composite","index":2147483648},"6":{"index":5},"7":{"type":7,"index":5},
             "8":["composite",5],"9":{"type":"tavro","index":5},"10":{"type":"composite","index":2.5},
             "11":{"type":"buildingMaterial","index":1e308},"12":{"type":"buildingMaterial"}}}})",
         {R"(story:1' dropped: "index" 3.0)", R"(story:2' dropped: "index" "3")",
          R"(story:3' dropped: "index" 0)", R"(story:4' dropped: "index" -2)",
          R"(story:5' dropped: "index" 2147483648)", R"(story:10' dropped: "index" 2.5)",
          R"(story:11' dropped: "index" 1e308)", R"(story:12' dropped: "index" (none))"},
         "Stored 0 wall mappings, slab mapped: no, 0 door mappings"},
        {R"({"walls":{"story":{"200":{"type":"composite","index":4},"200":{"type":"composite","index":9},
             "200.0":{"type":"composite","index":5}},"roof":{"200":{"type":"composite","index":6}},
             "unit":[]},"slab":{"index":7}})",
         {},
         "Stored 2 wall mappings, slab mapped: no, 0 door mappings"},
        {R"({"slab":{"type":"buildingMaterial","index":7},
             "doors":{"a":{"libInd":12},"b":{"type":"tavro","libInd":13},"c":{"type":5,"libInd":14},
                      "d":{"libInd":0},"e":{"libInd":1.5},"a":{"libInd":15},"f":3}})",
         {R"(doors:d' dropped: "libInd" 0)", R"(doors:e' dropped: "libInd" 1.5)"},
         "Stored 0 wall mappings, slab mapped: yes, 2 door mappings"},
        {R"({"slab":{"type":"composite","index":-1}})",
         {R"(slab' dropped: "index" -1)"},
         "Stored 0 wall mappings, slab mapped: no, 0 door mappings"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Set(U(c.json)), kSaved);
        std::vector<std::string> lines;
        for (const std::string& warning : c.warnings)
            lines.push_back("[WARNING] BIMImportSettings: Mapping '" + warning +
                            " is not a positive whole number");
        lines.push_back(std::string("[INFO] BIMImportSettings: ") + c.log);
        EXPECT_EQ(Lines(), lines) << c.json;
    }
    // The last two texts, read back through the lookups.
    Set(U(cases[1].json));
    EXPECT_EQ(Wall("story", 200.0), 41u); // the first of a name stays
    EXPECT_EQ(Wall("roof", 200.0), 0u);
    UInt32 index = 0;
    bool composite = true;
    EXPECT_FALSE(Slab(index, composite));
    Set(U(cases[2].json));
    EXPECT_EQ(Door("a"), 12u);
    EXPECT_EQ(Door("c"), 14u);
    ASSERT_TRUE(Slab(index, composite));
    EXPECT_EQ(index, 7u);
    EXPECT_FALSE(composite);
}

// A width that is not finite or does not fit a signed 32-bit integer must be turned away before it
// is converted.
TEST_F(BIMImportSettings, WidthsThatAreNoNumberFindNothing) {
    Set(U(
        R"({"walls":{"story":{"-2147483648":{"type":"composite","index":1},"0":{"type":"composite","index":2}}}})"));
    // Rounds to the lowest 32-bit value, which is still a valid key.
    EXPECT_EQ(Wall("story", -2147483648.4), 11u);
    // Rounds to zero and has to find the key "0", not look for "-0".
    EXPECT_EQ(Wall("story", -0.4), 21u);
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would become 0 and wrongly find
    // the entry stored under that key.
    for (double width : {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 4294967296.0})
        EXPECT_EQ(Wall("story", width), 0u) << width;
}

TEST_F(BIMImportSettings, RejectedTextsKeepTheSettingsInForce) {
    // A known mapping is put in force first, so the end of the test can show that none of the
    // rejected calls touched it.
    ASSERT_EQ(Set(U(R"({"doors":{"swing":{"libInd":3}}})")), kSaved);
    Lines();
    auto array = new JS::Array();
    array->AddItem(new JS::Value(GS::UniString("{}")));
    // Covers a missing argument, an empty text, broken JSON, a root that is no object and an
    // argument that is no text. The explicit length carries one text past its zero character;
    // reading only up to there would see a valid empty object and wipe the settings.
    const std::pair<GS::Ref<JS::Base>, const char*> cases[] = {
        {nullptr, "Expected non-empty JSON parameter"},
        {GS::Ref<JS::Base>(new JS::Value(GS::UniString())), "Expected non-empty JSON parameter"},
        {GS::Ref<JS::Base>(new JS::Value(GS::UniString("walls"))),
         "JSON parse error: Unspecific syntax error."},
        {GS::Ref<JS::Base>(new JS::Value(GS::UniString("{\"walls\":"))), "JSON parse error: Invalid value."},
        {GS::Ref<JS::Base>(new JS::Value(GS::UniString("[{}]"))), "Expected JSON object"},
        {GS::Ref<JS::Base>(new JS::Value(GS::UniString("{}\0{\"doors\":{}}", 14, CC_UTF8))),
         "JSON parse error: The document root must not be followed by other values."},
        {GS::Ref<JS::Base>(array), "An error occurred while processing your request."},
    };
    for (const auto& [argument, message] : cases) {
        EXPECT_EQ(Set(argument), std::string("{\"success\":false,\"error\":\"") + message + "\"}");
        // The message returned to the page is also the last line reported, under the API tag.
        EXPECT_EQ(Lines().back(), std::string("[ERROR] API: ") + message);
    }
    EXPECT_EQ(Door("swing"), 3u);
    EXPECT_EQ(Get(), "{\"doors\":{\"swing\":{\"libInd\":3}}}");
}

// Nothing is merged: the walls, slab and doors missing from the second text are gone, even though
// that text does not mention a slab or doors at all.
TEST_F(BIMImportSettings, NewSettingsReplaceTheOldOnesWhole) {
    Set(ReadFixture("bim_settings.json"));
    const GS::UniString second = U(R"({"walls":{"unit":{"100":{"type":"composite","index":9}}}})");
    EXPECT_EQ(Set(second), kSaved);
    EXPECT_EQ(Get(), Utf8(second));
    EXPECT_EQ(Wall("unit", 100.0), 91u);
    EXPECT_EQ(Wall("facade", 300.0), 0u);
    EXPECT_EQ(Door("door900"), 0u);
    UInt32 index = 0;
    bool composite = false;
    EXPECT_FALSE(Slab(index, composite));
}

TEST_F(BIMImportSettings, AProjectEventEmptiesThem) {
    for (API_NotifyEventID event : {APINotify_New, APINotify_Open, APINotify_Quit}) {
        // Stored again in each round, because the event of the round before has emptied the
        // settings.
        Set(ReadFixture("bim_settings.json"));
        Lines();
        EXPECT_TRUE(HostDriver::FireProjectEvent(event));
        EXPECT_THAT(Lines(), ::testing::Contains(
                                 "[INFO] BIMImportSettings: Settings invalidated due to project change"));
        // Reading the settings back needs a page, so a closed palette is opened again. The lookups
        // below would work without one.
        if (!HostDriver::HasBrowser()) // event 64 ends the palettes
            OpenPage();
        EXPECT_EQ(Get(), "{}") << event;
        EXPECT_EQ(Wall("facade", 300.0), 0u);
        EXPECT_EQ(Door("door900"), 0u);
        UInt32 index = 0;
        bool composite = false;
        EXPECT_FALSE(Slab(index, composite));
    }
}

} // namespace
