#include "BuildingTest.hpp"
#include "FurnitureTest.hpp"

#include <string>
#include <vector>

namespace {

using namespace BuilderTests;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using BuildingOrchestratorTest = BuilderTest;
using Counts = BuildingOrchestrator::ImportCounts;
using Tavro::Builders::HotlinkedUnitSet;

// Converts the whole text to UTF-8. The std::string copy is made within the return expression,
// before the temporary that owns the characters goes away.
std::string Text(const GS::UniString& text) {
    return text.ToCStr(0, MaxUSize, CC_UTF8).Get();
}

// Two stories at floors 0 and 1 with a story wall each, two doors and a stair.
TavroBuildingData TwoStoryBuilding() {
    TavroBuildingData building;
    building.stories.Push(Story("S0", 0, 0.0));
    building.stories.Push(Story("S1", 1, 3000.0));
    for (TavroStory& story : building.stories)
        AddStoryWall(story, {0, 0, 0}, {4000, 0, 0});
    building.transitions.Push(Door("D0", "S0", 1000, 50));
    building.transitions.Push(Door("D1", "S1", 2000, 50));
    // A transition of another type, so that a count of 2 doors shows the stair was left out
    // instead of tried and failed.
    Transition stair;
    stair.type = "stair";
    building.transitions.Push(stair);
    return building;
}

// Matches the story ids and elevations of TwoStoryBuilding. It is const and shared, so a test that
// needs another floor or id changes a copy.
const StoryPreparation kTwoFloors = Prepared({{"S0", 0.0, 0}, {"S1", 3000.0, 1}});

// The counts of a summary's "Created:" or "Failed:" list, in the order slabs, GFA zones, walls, doors.
std::vector<int> ListedCounts(const std::string& summary, const std::string& list) {
    std::vector<int> counts;
    std::size_t at = summary.find(list + ":\n");
    for (const char* kind : {"Slabs", "GFA Zones", "Walls", "Doors"}) {
        // Each search starts where the last one ended, which makes the order of the kinds part of
        // what is checked.
        at = summary.find(std::string("  - ") + kind + ": ", at);
        if (at == std::string::npos)
            return counts;
        // The 6 is the four characters of "  - " plus the two of ": ". For "  - Slabs: 3" that is
        // 5 + 6 = 11, the position of the 3, and stoi stops at the line end.
        at += std::string(kind).size() + 6;
        counts.push_back(std::stoi(summary.substr(at)));
    }
    return counts;
}

// Also covers a story without an outline and a hotlink set handed in by the caller, which has to
// keep what it held.
TEST_F(BuildingOrchestratorTest, PhasesRunInOrderAndEachIsOneUndoStep) {
    OpenStories(1);
    TavroBuildingData building = TwoStoryBuilding();
    building.stories.Push(Story("S2", 2, 6000.0, TavroPolygon())); // no outline: no slab, no zone
    StoryPreparation prepared = kTwoFloors;
    prepared.elevationToFloor.Put(6000.0, 2);
    // Filled beforehand so that both clearing the set and adding to it would change its size.
    HotlinkedUnitSet callerSet;
    callerSet.Add("kept", true);
    GS::UniString message;

    ASSERT_EQ(BuildingOrchestrator::CreateBuildingFromVariantData(building, message, &prepared, nullptr,
                                                                  &callerSet),
              NoError);

    EXPECT_THAT(UndoStepNames(),
                ElementsAre("Import Tavro Slabs", "Import Tavro Walls", "Import Tavro Doors & Furniture"));
    // Slabs and zones share the first undo step, so one undo takes back all four elements.
    EXPECT_THAT(HostDriver::UndoSteps()[0].created, SizeIs(4)) << "two slabs, then two GFA zones";
    const GS::Array<API_Guid> slabs = ElementsOf(API_SlabID);
    ASSERT_EQ(slabs.GetSize(), 2u);
    EXPECT_EQ(Element(slabs[0]).header.floorInd, 0);
    EXPECT_EQ(Element(slabs[1]).header.floorInd, 1);
    std::vector<std::u16string> zoneNames;
    for (const API_Guid& zone : ElementsOf(API_ZoneID))
        zoneNames.push_back(Element(zone).zone.roomName);
    EXPECT_THAT(zoneNames, ElementsAre(u"GFA Floor 0", u"GFA Floor 1"));
    EXPECT_EQ(ElementsOf(API_WallID).GetSize(), 2u);
    EXPECT_EQ(ElementsOf(API_DoorID).GetSize(), 2u) << "the stair is not a door";
    // S2 adds neither a success nor a failure: a story without an outline is skipped, not counted
    // as failed.
    EXPECT_EQ(ListedCounts(Text(message), "Created"), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(ListedCounts(Text(message), "Failed"), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(callerSet.GetSize(), 1u) << "no module placed: nothing added to the caller's set";
}

// A floor-area zone takes its story's level in its name, not the floor it lies on.
TEST_F(BuildingOrchestratorTest, FloorAreaZonesAreNamedByTheStorysLevel) {
    OpenStories(1);
    TavroBuildingData building;
    building.stories.Push(Story("S0", 2, 0.0));
    building.stories.Push(Story("S1", 5, 3000.0));
    StoryPreparation prepared = kTwoFloors;
    GS::UniString message;
    ASSERT_EQ(
        BuildingOrchestrator::CreateBuildingFromVariantData(building, message, &prepared, nullptr, nullptr),
        NoError);
    std::vector<std::pair<std::u16string, short>> zones;
    for (const API_Guid& zone : ElementsOf(API_ZoneID))
        zones.emplace_back(Element(zone).zone.roomName, Element(zone).header.floorInd);
    EXPECT_THAT(zones, ElementsAre(std::pair{std::u16string(u"GFA Floor 2"), short{0}},
                                   std::pair{std::u16string(u"GFA Floor 5"), short{1}}));
}

// Without a prepared result the import prepares the stories itself, and a building with no stories
// makes that fail. The exact code is left open: the test takes whatever error is returned and
// expects the same number in the message and in the log. No undo step may exist, as the import has
// to end before its first command.
TEST_F(BuildingOrchestratorTest, InlineStoryPreparationFailureEndsTheImport) {
    TavroBuildingData noStories;
    GS::UniString message;
    const GSErrCode err =
        BuildingOrchestrator::CreateBuildingFromVariantData(noStories, message, nullptr, nullptr, nullptr);
    ASSERT_NE(err, NoError);
    EXPECT_EQ(Text(message), "Failed to prepare stories: error " + std::to_string(err));
    EXPECT_THAT(
        LinesWith(
            "PrepareBuildingStories called inline - ensure this is NOT inside ACAPI_CallUndoableCommand"),
        SizeIs(1));
    EXPECT_THAT(LinesWith(Text(message)), SizeIs(1));
    EXPECT_THAT(HostDriver::UndoSteps(), IsEmpty());
}

// Which of slabs, walls and doors count for the result; GFA zones do not.
TEST_F(BuildingOrchestratorTest, ResultIsNotFoundOnlyWhenNoSlabWallOrDoorWasMade) {
    struct Case {
        const char* name;
        bool outline;
        int failCreate; // the n-th element creation fails (0: none)
        GSErrCode result;
        const char* errorLine;
    };
    const Case cases[] = {
        {"nothing to build", false, 0, APIERR_BADPARS,
         "Building import produced no elements. Slabs: 0 succeeded/0 failed, Walls: 0 succeeded/0 failed, "
         "Doors: 0 succeeded/0 failed"},
        {"only the GFA zone made", true, 1, APIERR_BADPARS,
         "Building import produced no elements. Slabs: 0 succeeded/1 failed, Walls: 0 succeeded/0 failed, "
         "Doors: 0 succeeded/0 failed"},
        {"a slab made", true, 0, NoError, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectCleanCase();
        HostDriver::ResetHost();
        ResetCaches();
        TavroBuildingData building;
        building.stories.Push(Story("S0", 0, 0.0, c.outline ? kSquare : TavroPolygon()));
        const StoryPreparation prepared = Prepared({{"S0", 0.0, 0}});
        if (c.failCreate > 0)
            HostDriver::FailNthCall("ACAPI_Element_Create", c.failCreate, APIERR_GENERAL);
        GS::UniString message;
        EXPECT_EQ(BuildingOrchestrator::CreateBuildingFromVariantData(building, message, &prepared, nullptr,
                                                                      nullptr),
                  c.result);
        const std::vector<std::string> lines = LinesWith("Building import produced no elements");
        if (c.errorLine != nullptr)
            EXPECT_THAT(lines, ElementsAre(HasSubstr(c.errorLine)));
        else
            EXPECT_THAT(lines, IsEmpty());
        EXPECT_THAT(Text(message), HasSubstr("Building Import Complete")) << "the summary comes either way";
    }
}

// A refused undoable command runs no body: its planned elements are failures, and the next
// phases still run.
TEST_F(BuildingOrchestratorTest, RefusedPhaseCountsItsPlannedElementsAsFailed) {
    struct Case {
        int command; // which undoable command the host refuses
        const char* line;
        std::vector<int> failed; // slabs, GFA zones, walls, doors
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {1,
         "Slab/GFA undo group failed: ",
         {2, 2, 0, 0},
         {"Import Tavro Walls", "Import Tavro Doors & Furniture"}},
        {2,
         "Wall undo group failed: ",
         {0, 0, 2, 2}, // no wall to take the doors
         {"Import Tavro Slabs", "Import Tavro Doors & Furniture"}},
        {3, "Door/furniture undo group failed: ", {0, 0, 0, 2}, {"Import Tavro Slabs", "Import Tavro Walls"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ExpectCleanCase();
        HostDriver::ResetHost();
        ResetCaches();
        OpenStories(1);
        HostDriver::FailNthCall("ACAPI_CallUndoableCommand", c.command, APIERR_REFUSEDCMD);
        GS::UniString message;
        BuildingOrchestrator::CreateBuildingFromVariantData(TwoStoryBuilding(), message, &kTwoFloors, nullptr,
                                                            nullptr);
        EXPECT_EQ(ListedCounts(Text(message), "Failed"), c.failed);
        // Ties the host's error code to the phase it came from: one line has to carry both, at
        // error level.
        EXPECT_THAT(LinesWith(c.line + std::to_string(APIERR_REFUSEDCMD)), ElementsAre(HasSubstr("ERROR")));
        EXPECT_EQ(UndoStepNames(), c.steps);
    }
}

// Two stories on floor 1: both get slabs, and the facade walls below are trimmed by the first.
TEST_F(BuildingOrchestratorTest, FacadeWallsAreTrimmedByTheFirstSlabOfTheFloorAbove) {
    OpenStories(1);
    TavroBuildingData building;
    building.stories.Push(Story("S0", 0, 0.0));
    // The center polygon is what gives a story facade walls, one per side of the square. S1 and
    // S1b have none, so the four walls all stand on floor 0.
    building.stories[0].centerPolygon = kSquare;
    building.stories.Push(Story("S1", 1, 3000.0));
    building.stories.Push(Story("S1b", 1, 3000.0));
    StoryPreparation prepared = kTwoFloors;
    // S1b shares the elevation of S1, which is already mapped, so only its id has to be added.
    prepared.storyFloors.Add("S1b", 1);
    GS::UniString message;

    ASSERT_EQ(
        BuildingOrchestrator::CreateBuildingFromVariantData(building, message, &prepared, nullptr, nullptr),
        NoError);
    const GS::Array<API_Guid> slabs = ElementsOf(API_SlabID);
    ASSERT_EQ(slabs.GetSize(), 3u);
    const std::vector<HostDriver::SolidLink> links = HostDriver::SolidLinks();
    ASSERT_THAT(links, SizeIs(4)) << "one per facade wall";
    // The slabs are listed in story order: index 0 is S0, 1 is S1 and 2 is S1b. A link to slabs[2]
    // would mean the later story had replaced the earlier one for that floor.
    for (const HostDriver::SolidLink& link : links)
        EXPECT_EQ(link.operatorElem, slabs[1]);
}

// Segments that cannot be keyed are failed walls; they are not duplicates.
TEST_F(BuildingOrchestratorTest, SegmentsLeftOutAsInvalidAreFailedWalls) {
    TavroBuildingData building;
    building.stories.Push(Story("S0", 0, 0.0));
    AddStoryWall(building.stories[0], {0, 0, 0}, {4000, 0, 0});
    AddStoryWall(building.stories[0], {0, 1000, 0}, {kNaN, 1000, 0});
    // Finite, but far beyond the range of a 64-bit integer, so a test for NaN alone would let this
    // segment through.
    AddStoryWall(building.stories[0], {0, 2000, 0}, {1.0e300, 2000, 0});
    const StoryPreparation prepared = Prepared({{"S0", 0.0, 0}});
    GS::UniString message;
    BuildingOrchestrator::CreateBuildingFromVariantData(building, message, &prepared, nullptr, nullptr);
    EXPECT_EQ(ListedCounts(Text(message), "Created"), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(ListedCounts(Text(message), "Failed"), (std::vector<int>{0, 0, 2, 0}));
    // Both bad segments are missing from the unique count, and the log must not explain them as
    // duplicates. The summary's two failed walls are what accounts for them.
    EXPECT_THAT(LinesWith("Unique wall segments after dedup: 1 (removed 0 duplicates)"), SizeIs(1));
}

// Calls BuildImportSummary directly, so no host elements are involved. The rows stand on both
// sides of the limit: exactly five floors give no closing line, while seven give five lines and "2
// more floors".
TEST_F(BuildingOrchestratorTest, SummaryListsFiveFloorsThenHowManyMore) {
    struct Case {
        int elevations;
        std::string floorLines;
    };
    const std::string five = "  - Floor 0: elevation -3.00 m\n  - Floor 1: elevation 0.00 m\n"
                             "  - Floor 2: elevation 3.00 m\n  - Floor 3: elevation 6.00 m\n"
                             "  - Floor 4: elevation 9.00 m\n";
    const Case cases[] = {
        {0, ""},
        {1, "  - Floor 0: elevation -3.00 m\n"},
        {5, five},
        {7, five + "  - ... (2 more floors)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elevations);
        TavroBuildingData building;
        StoryPreparation preparation;
        GS::Array<double> sorted;
        for (int i = 0; i < c.elevations; ++i) {
            // Starts below ground so that a negative elevation is printed too: i = 0 gives -3000
            // mm, shown as -3.00 m, and i = 1 gives 0.00 m.
            const double elevation = 3000.0 * (i - 1);
            preparation.elevationToFloor.Put(elevation, static_cast<short>(i));
            sorted.Push(elevation);
        }
        const std::string summary =
            Text(BuildingOrchestrator::BuildImportSummary(building, preparation, sorted, {}));
        // The text around the floor lines is part of the match, so an extra or missing line shows
        // up even in the row without floors.
        EXPECT_THAT(summary, HasSubstr("Floor Elevation Mapping:\n" + c.floorLines + "\nUnits: 0"));
    }
}

// Compares the complete text, so any change of wording, order or blank lines in the summary has to
// be made here as well.
TEST_F(BuildingOrchestratorTest, SummaryTextWithAndWithoutFurniture) {
    TavroBuildingData building;
    building.stories.Push(Story("S0", 0, 0.0));
    building.stories.Push(Story("S1", 1, 3000.0));
    // Has the elevation of S1: three stories are imported but only two elevations are unique.
    building.stories.Push(Story("S2", 2, 3000.0));
    building.stories[1].buildingId = "0"; // the same building as an empty id
    building.stories[2].buildingId = "B2";
    // Only the number of units and transitions reaches the summary, so empty entries are enough.
    building.units.SetSize(4);
    building.transitions.SetSize(3);
    StoryPreparation preparation = kTwoFloors;
    preparation.storiesCreated = 1;
    const GS::Array<double> sorted{0.0, 3000.0};
    Counts counts;
    // Each pair is succeeded, then failed. The four created numbers differ, so a mix-up between
    // kinds would show in the text.
    counts.slabs = {3, 0};
    counts.gfaZones = {2, 1};
    counts.walls = {7, 2};
    counts.doors = {5, 1};
    const std::string head = "Building Import Complete\n\nBuildings: 2\nTotal Stories Imported: 3\n"
                             "Unique Elevations (Archicad Floors): 2 (1 new floors created)\n\n"
                             "Floor Elevation Mapping:\n  - Floor 0: elevation 0.00 m\n"
                             "  - Floor 1: elevation 3.00 m\n\nUnits: 4\nTransitions: 3\n\nCreated:\n"
                             "  - Slabs: 3\n  - GFA Zones: 2\n  - Walls: 7\n  - Doors: 5\n";
    const std::string tail = "\nFailed:\n  - Slabs: 0\n  - GFA Zones: 1\n  - Walls: 2\n  - Doors: 1";
    struct Case {
        BuildingOrchestrator::ElementCounts furniture;
        std::string text;
    };
    // Furniture has a line only when some was made or failed. Its failures follow in brackets
    // under "Created:" and never appear in the "Failed:" list.
    const Case cases[] = {
        {{0, 0}, ""},
        {{4, 0}, "  - Furniture: 4\n"},
        {{0, 2}, "  - Furniture: 0\n  (Failed: 2)\n"},
    };
    for (const Case& c : cases) {
        counts.furniture = c.furniture;
        EXPECT_EQ(Text(BuildingOrchestrator::BuildImportSummary(building, preparation, sorted, counts)),
                  head + c.text + tail);
    }
}

// A class of its own because GoogleTest wants one fixture class per suite name, and these tests
// need the set-up of FurnitureTest instead of that of BuilderTest.
class BuildingFurnitureImportTest : public FurnitureTest {};

// Floor areas and furniture alone are no building: the import answers an error and leaves nothing.
TEST_F(BuildingFurnitureImportTest, WithoutSlabsAndWallsNothingIsLeftAndTheResultIsNotFound) {
    TavroBuildingData building;
    building.stories.Push(Story("S0", 0, 0.0));
    building.furnitureTemplates.Push(Template("t1", "Desk"));
    FurnitureObject desk;
    desk.id = "F1";
    desk.planObjectTemplateId = "t1";
    desk.storyId = "S0";
    desk.location = TavroPoint3D{1000, 1000, 0};
    building.furnitureObjects.Push(desk);
    const StoryPreparation prepared = Prepared({{"S0", 0.0, 0}});
    HostDriver::FailCallsFor("ACAPI_Element_Create", "slab", APIERR_GENERAL);
    GS::UniString message;

    EXPECT_EQ(
        BuildingOrchestrator::CreateBuildingFromVariantData(building, message, &prepared, nullptr, nullptr),
        APIERR_BADPARS);
    EXPECT_EQ(HostDriver::ElementCount(), 0u);
    EXPECT_THAT(Text(message), HasSubstr("  - GFA Zones: 0\n  - Walls: 0\n  - Doors: 0\n  - Furniture: 0\n  "
                                         "(Failed: 1)\n\nFailed:\n  - Slabs: 1\n  - GFA Zones: 1\n"));
}

// A refused last command counts the furniture it would have tried as failed: none without
// templates, as the phase would have tried none.
TEST_F(BuildingFurnitureImportTest, RefusedDoorAndFurnitureCommandCountsTheFurnitureAsFailed) {
    struct Case {
        bool templates;
        const char* furnitureText;
    };
    const Case cases[] = {
        {true, "  - Doors: 0\n  - Furniture: 0\n  (Failed: 1)\n\nFailed:\n"},
        {false, "  - Doors: 0\n\nFailed:\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templates);
        ExpectCleanCase();
        HostDriver::ResetHost();
        ResetCaches();
        TavroBuildingData building;
        building.stories.Push(Story("S0", 0, 0.0));
        if (c.templates)
            building.furnitureTemplates.Push(Template("t1", "Desk"));
        FurnitureObject desk;
        desk.id = "F1";
        desk.planObjectTemplateId = "t1";
        desk.storyId = "S0";
        building.furnitureObjects.Push(desk);
        const StoryPreparation prepared = Prepared({{"S0", 0.0, 0}});
        // The building has no walls, yet the door and furniture command is still the third: the
        // wall phase issues its command even with nothing to make.
        HostDriver::FailNthCall("ACAPI_CallUndoableCommand", 3, APIERR_REFUSEDCMD);
        GS::UniString message;
        BuildingOrchestrator::CreateBuildingFromVariantData(building, message, &prepared, nullptr, nullptr);
        EXPECT_THAT(Text(message), HasSubstr(c.furnitureText));
        EXPECT_EQ(ElementsOf(API_ObjectID).GetSize(), 0u);
    }
}

} // namespace
