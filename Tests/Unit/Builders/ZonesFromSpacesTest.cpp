#include "BuilderTest.hpp"
#include "ProjectDriver.hpp"

#include "Builders/BuildingOrchestrator.hpp"
#include "Core/LoggableText.hpp"

namespace {

using namespace BuilderTests;
using Tavro::Builders::BuildingOrchestrator;
using Tavro::Builders::HotlinkedUnitSet;
using Tavro::Builders::ZoneBuilder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A plain space is placed by the z of its label point. A unit names its story in the last part of
// spaceTypeId and falls back on storyLevel, so z matters less for it.
TavroSpace Space(const char* spaceTypeId, double z, const char* unitId = "", Int32 storyLevel = 0) {
    TavroSpace space;
    space.spaceTypeId = spaceTypeId;
    space.unitId = unitId;
    space.labelPosition = TavroPoint3D{2000, 2000, z};
    space.polygon = kSquare;
    space.storyLevel = storyLevel;
    return space;
}

TavroStory BuildingStory(const char* id, double heightOffset) {
    TavroStory story;
    story.id = id;
    story.heightOffset = heightOffset;
    return story;
}

// Stories at 0 and 3 m; a building whose stories lie at 1000 and 4000 mm; a space type "bed".
class ZonesFromSpacesTest : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        OpenStories();
        building.stories.Push(BuildingStory("S1", 1000));
        building.stories.Push(BuildingStory("S2", 4000));
        SpaceType& bed = data.spaceTypes.PushNew();
        // The three texts have separate jobs: spaces refer to the id, className selects the zone
        // category, and displayName becomes the zone's name.
        bed.id = "bed";
        bed.className = "living room";
        bed.displayName = "Bedroom";
    }

    static void OpenStories() {
        // A failed ASSERT_TRUE leaves just this function, which must therefore return void; the
        // caller goes on with the failure recorded.
        std::string error;
        ASSERT_TRUE(
            HostDriver::OpenProjectText(R"({"stories":{"list":[{"level":0},{"level":3}]}})", "", &error))
            << error;
    }
    static std::string Text(const GS::UniString& text) { return text.ToCStr(0, MaxUSize, CC_UTF8).Get(); }

    // Both pointers may be null. Without a building the base elevation comes from the spaces and
    // units go by storyLevel; without a set no unit is skipped as hotlinked.
    GSErrCode Import(const TavroBuildingData* withBuilding, const HotlinkedUnitSet* hotlinked) {
        return InCommand([&] {
            return BuildingOrchestrator::CreateZonesFromSpaceData(data, message, withBuilding, hotlinked);
        });
    }

    // The two operators let ElementsAre compare whole zones and print them readably when a test
    // fails.
    struct Zone {
        std::string name;
        short floor;
        bool labelled;
        bool operator==(const Zone& o) const {
            return name == o.name && floor == o.floor && labelled == o.labelled;
        }
        friend std::ostream& operator<<(std::ostream& out, const Zone& z) {
            return out << "{" << z.name << ", floor " << z.floor << (z.labelled ? ", labelled}" : "}");
        }
    };
    static std::vector<Zone> Zones() {
        GS::Array<API_Guid> zones, labels;
        ACAPI_Element_GetElemList(API_ElemType{API_ZoneID, 0}, &zones);
        ACAPI_Element_GetElemList(API_ElemType{API_LabelID, 0}, &labels);
        std::vector<Zone> result;
        for (const API_Guid& guid : zones) {
            const API_Element zone = Element(guid);
            bool labelled = false;
            // A zone counts as labelled when some label has it as parent; after the first match
            // the || skips further lookups.
            for (const API_Guid& label : labels)
                labelled = labelled || Element(label).label.parent == guid;
            result.push_back({Text(GS::UniString(zone.zone.roomName)), zone.header.floorInd, labelled});
        }
        return result;
    }

    TavroBuildingData building;
    TavroSpaceData data;
    GS::UniString message;
};

TEST_F(ZonesFromSpacesTest, SpacesAndUnitsFindTheirStoriesAndHotlinkedUnitsAreSkipped) {
    data.spaces.Push(Space("bed", 4000));
    data.spaces.Push(Space("bed", 500)); // below the lowest story: the nearest, floor 0
    data.spaces.Push(Space("UNIT:A:1:S2", 0, "A:1"));
    data.spaces.Push(Space("UNIT:H1:S1", 0, "H1"));
    data.spaces.Push(Space("UNIT:U2:S9", 0, "U2", 1));
    data.spaces.Push(Space("garage", 0));
    data.spaces.Push(Space("", 0));
    HotlinkedUnitSet hotlinked;
    hotlinked.Add("H1", true);

    ASSERT_EQ(Import(&building, &hotlinked), NoError);
    EXPECT_THAT(Zones(), ElementsAre(Zone{"Bedroom", 1, true}, Zone{"Bedroom", 0, true},
                                     Zone{"A:1", 1, false}, Zone{"U2", 1, false}));
    EXPECT_EQ(Text(message), "Created: 4 zones | Skipped: 3 (Total: 7 spaces)");
    EXPECT_THAT(LinesWith("[WARNING] BuildingOrchestrator:"),
                UnorderedElementsAre(
                    "[WARNING] BuildingOrchestrator: Unit zone: Story 'S9' not found in building data, using "
                    "storyLevel fallback",
                    "[WARNING] BuildingOrchestrator: Space has unknown spaceTypeId: garage"));
    EXPECT_THAT(LinesWith("Using base elevation"),
                ElementsAre("[INFO] BuildingOrchestrator: Using base elevation 1000 mm from building data"));

    // A unit's zone takes the default category; a space's its type's class.
    API_Element defaults {};
    defaults.header.type = API_ElemType{API_ZoneID, 0};
    ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
    GS::Array<API_Guid> zones;
    ACAPI_Element_GetElemList(API_ElemType{API_ZoneID, 0}, &zones);
    EXPECT_EQ(Element(zones[0]).zone.catInd, ZoneBuilder::GetZoneCategoryIndex("living room"));
    EXPECT_EQ(Element(zones[2]).zone.catInd, defaults.zone.catInd);

    // Without the set the hotlinked unit gets its zone; without the building units go by storyLevel.
    HostDriver::ResetModel();
    OpenStories();
    ASSERT_EQ(Import(nullptr, nullptr), NoError);
    EXPECT_EQ(Text(message), "Created: 5 zones | Skipped: 2 (Total: 7 spaces)");
    EXPECT_EQ(Zones()[2], (Zone{"A:1", 0, false}));
    EXPECT_EQ(Zones()[3], (Zone{"H1", 0, false}));
}

// A building raised to 3 m stands on the project's stories from 0 m: a zone's height is taken
// above the building's base, by the project's stories and by the building's own floors alike.
TEST_F(ZonesFromSpacesTest, ZonesOfARaisedBuildingGoByTheirHeightAboveItsBase) {
    TavroBuildingData raised;
    raised.stories.Push(BuildingStory("R0", 3000));
    raised.stories.Push(BuildingStory("R1", 6000));
    data.spaces.Push(Space("bed", 3000));
    data.spaces.Push(Space("bed", 6000));
    data.spaces.Push(Space("UNIT:U0:R0", 0, "U0"));
    data.spaces.Push(Space("UNIT:U1:R1", 0, "U1"));
    Tavro::Builders::ElevationToFloorMap floors;
    floors.Put(3000.0, 0);
    floors.Put(6000.0, 1);
    for (const bool byBuildingFloors : {false, true}) {
        SCOPED_TRACE(byBuildingFloors ? "the building's floors" : "the project's stories");
        HostDriver::ResetModel();
        OpenStories();
        ASSERT_EQ(InCommand([&] {
                      return BuildingOrchestrator::CreateZonesFromSpaceData(
                          data, message, &raised, nullptr, byBuildingFloors ? &floors : nullptr);
                  }),
                  NoError);
        EXPECT_THAT(Zones(), ElementsAre(Zone{"Bedroom", 0, true}, Zone{"Bedroom", 1, true},
                                         Zone{"U0", 0, false}, Zone{"U1", 1, false}));
    }
}

TEST_F(ZonesFromSpacesTest, TheSummaryNamesSkipsAndFailuresOnlyWhenThereAreAny) {
    data.spaces.Push(Space("bed", 0));
    data.spaces.Push(Space("bed", 3000));
    ASSERT_EQ(Import(nullptr, nullptr), NoError);
    EXPECT_EQ(Text(message), "Successfully created all 2 zones");
    EXPECT_THAT(Zones(), ElementsAre(Zone{"Bedroom", 0, true}, Zone{"Bedroom", 1, true}));

    data.spaces.Push(Space("", 0));
    // The next create fails, which hits the first bedroom. The import still goes on and returns
    // NoError, so a lost zone shows up just in the message and the report: 1 created, 1 skipped
    // and 1 failed make 3.
    HostDriver::FailNthCall("ACAPI_Element_Create", 1, APIERR_GENERAL);
    ASSERT_EQ(Import(nullptr, nullptr), NoError);
    EXPECT_EQ(Text(message), "Created: 1 zones | Skipped: 1 | Failed: 1 (Total: 3 spaces)");
    EXPECT_THAT(
        LinesWith("Failed to create zone"),
        ElementsAre("[ERROR] BuildingOrchestrator: Failed to create zone 'Bedroom': error -2130313215"));
}

TEST_F(ZonesFromSpacesTest, TheBaseElevationComesFromTheBuildingElseFromFiniteSpaceHeights) {
    struct Case {
        const char* name;
        std::vector<double> storyElevations; // none: no building
        std::vector<double> spaceHeights;
        GSErrCode code;
        double base;
    };
    const Case cases[] = {
        {"lowest story, even with spaces lower", {4000, 1000}, {-500, 2000}, NoError, 1000},
        {"stories without a finite elevation", {kNaN, kInf}, {kNaN, 700, 300}, NoError, 300},
        {"no building", {}, {kInf, 2500}, NoError, 2500},
        {"no spaces", {}, {}, NoError, 0},
        {"no finite height", {}, {kNaN, kNaN}, APIERR_BADPARS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavroBuildingData stories;
        for (const double elevation : c.storyElevations)
            stories.stories.Push(BuildingStory("S", elevation));
        TavroSpaceData spaces;
        for (const double z : c.spaceHeights)
            spaces.spaces.Push(Space("bed", z));
        double base = -1.0;
        EXPECT_EQ(BuildingOrchestrator::ComputeBaseElevation(
                      spaces, c.storyElevations.empty() ? nullptr : &stories, base),
                  c.code);
        EXPECT_DOUBLE_EQ(base, c.base);
    }
}

TEST_F(ZonesFromSpacesTest, SpacesWithoutAFiniteHeightAreRefusedWithoutAMessage) {
    data.spaces.Push(Space("bed", kNaN));
    data.spaces.Push(Space("UNIT:U1:S1", kNaN, "U1"));
    message = "before";
    EXPECT_EQ(Import(nullptr, nullptr), APIERR_BADPARS);
    EXPECT_EQ(Text(message), "before");
    EXPECT_THAT(Zones(), IsEmpty());
    EXPECT_THAT(LinesWith("[ERROR]"),
                ElementsAre("[ERROR] BuildingOrchestrator: No valid elevations found in "
                            "spaces.json - all z-values are NaN or infinite"));
}

TEST_F(ZonesFromSpacesTest, AFailedSetupStepEndsTheCallWithItsCodeBeforeAnyZone) {
    struct Case {
        const char* call;
        std::string line;
    };
    const Case cases[] = {
        {"ACAPI_Element_GetDefaults",
         "[ERROR] BuildingOrchestrator: Failed to get label defaults (code: -2130313215)"},
        {"ACAPI_ProjectSetting_GetStorySettings",
         "[ERROR] BuildingOrchestrator: Failed to query story mapping (code: -2130313215)"},
    };
    // The height is finite, so the base elevation is found and the import gets as far as the host
    // calls that are made to fail.
    data.spaces.Push(Space("bed", 0));
    for (const Case& c : cases) {
        message = "before";
        HostDriver::FailNthCall(c.call, 1, APIERR_GENERAL);
        EXPECT_EQ(Import(nullptr, nullptr), APIERR_GENERAL) << c.call;
        EXPECT_EQ(Text(message), "before") << c.call;
        EXPECT_THAT(Zones(), IsEmpty()) << c.call;
        EXPECT_THAT(LinesWith(c.line), ::testing::SizeIs(1)) << c.call;
    }
}

} // namespace

namespace {

// Page texts of any length are quoted cut to the logger's bound: the id and the story of a unit.
TEST_F(ZonesFromSpacesTest, LongPageTextsAreQuotedCutInEveryLine) {
    const std::string unit(100000, 'u');
    const std::string story(100000, 's');
    data.spaces.Push(Space(("UNIT:" + unit + ":" + story).c_str(), 0, unit.c_str()));
    data.spaces.Push(Space(std::string(100000, 't').c_str(), 0));
    HostDriver::FailNthCall("ACAPI_Element_Create", 1, APIERR_GENERAL);
    ASSERT_EQ(Import(&building, nullptr), NoError);

    const std::string cutUnit = std::string(MaxLoggedPageText, 'u') + "...";
    EXPECT_THAT(LinesWith("Failed to create zone"),
                ElementsAre("[ERROR] BuildingOrchestrator: Failed to create zone '" + cutUnit +
                            "': error -2130313215"));
    EXPECT_THAT(LinesWith("not found in building data"),
                ElementsAre("[WARNING] BuildingOrchestrator: Unit zone: Story '" +
                            std::string(MaxLoggedPageText, 's') +
                            "...' not found in building data, using storyLevel fallback"));
    EXPECT_THAT(LinesWith("unknown spaceTypeId"),
                ElementsAre("[WARNING] BuildingOrchestrator: Space has unknown spaceTypeId: " +
                            std::string(MaxLoggedPageText, 't') + "..."));
    for (const auto& line : HostDriver::ReportLines())
        EXPECT_LE(line.text.size(), 2 * MaxLoggedPageText + 200) << line.text.substr(0, 200);
}

} // namespace
