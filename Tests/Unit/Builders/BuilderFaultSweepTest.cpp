#include "AddOnFolder.hpp"
#include "BuilderTest.hpp"
#include "BuildingTest.hpp"
#include "FaultSweep.hpp"
#include "FurnitureTest.hpp"
#include "LibraryDriver.hpp"
#include "ParsedJson.hpp"
#include "ProjectDriver.hpp"
#include "TempFolder.hpp"

#include "Builders/BuildingOrchestrator.hpp"
#include "Builders/DoorBuilder.hpp"
#include "Builders/FurnitureBuilder.hpp"
#include "Builders/SlabBuilder.hpp"
#include "Builders/WallBuilder.hpp"

#include <map>

namespace {

using namespace BuilderTests;
using namespace Tavro::Builders;
using ::testing::Contains;
using ::testing::IsEmpty;
using BuilderFaultSweep = BuilderTest;

// One story of a building, as the import's phases make it, in one undoable command.
GSErrCode BuildStory() {
    GSErrCode first = NoError;
    auto keep = [&first](GSErrCode err) {
        if (first == NoError)
            first = err;
    };
    API_Guid slab {}, wall {}, zone {}, gfa {};
    const TavroPolygon withHole = Polygon({{{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}},
                                           {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}}});
    keep(SlabBuilder::CreateSlab(withHole, 500.0, 0, 0.0, slab));
    API_AttributeIndex layer = APIInvalidAttributeIndex;
    keep(LayerManager::GetLayerForWallType(3, layer));
    keep(WallBuilder::CreateWall(TavroPoint3D{0, 0, 0}, TavroPoint3D{4000, 0, 0}, 300.0, 0, 0.0, wall, 0.0,
                                 layer, true, 3));
    PlanContainer container;
    container.bounds = kSquare;
    SpaceType living;
    living.displayName = "Living";
    living.className = "living room";
    keep(ZoneBuilder::CreateZoneFromContainer(container, &living, 0, TavroTransform(), zone));
    keep(ZoneBuilder::CreateGFAZone(kSquare, "GFA", "Circulation", 0, gfa));

    // The plan's unit walls and a space's zone with the label defaults its import holds.
    WallGuides guides;
    guides.vertices.Push(TavroPoint3D{0, 4000, 0});
    guides.vertices.Push(TavroPoint3D{4000, 4000, 0});
    guides.edges.PushNew().Push(0);
    guides.edges[0].Push(1);
    WallGuide guide;
    guide.geometry.width = 100.0;
    guides.guides.Put("0", guide);
    GS::Array<API_Guid> planWalls;
    Int32 failedPlanWalls = 0;
    keep(WallBuilder::CreateWallsFromPlan(guides, 0, planWalls, true, failedPlanWalls));
    API_Element labelDefaults {};
    labelDefaults.header.type.typeID = API_LabelID;
    if (ACAPI_Element_GetDefaults(&labelDefaults, nullptr) == NoError) {
        API_Guid space {}, label {};
        keep(ZoneBuilder::CreateZoneFromPolygon(kSquare, TavroPoint3D{2000, 2000, 0}, "Bath", "Bathroom", 0,
                                                space, &labelDefaults, &label));
    }
    return first;
}

TEST_F(BuilderFaultSweep, EveryHostFaultOfAStoryIsCleanlyRefused) {
    TavroTest::Flow flow;
    flow.name = "slab, facade wall and zones";
    flow.setup = [] {
        HostDriver::ResetModel();
        // Without this, a later run would find layers, material and property definitions in the
        // caches and make fewer host calls, so the faults would no longer fall on the same calls.
        ResetCaches();
    };
    flow.action = [] {
        return TavroTest::FlowAnswer::Code(ACAPI_CallUndoableCommand("Import Story", BuildStory));
    };
    flow.teardown = [] { ResetCaches(); };
    const TavroTest::SweepReport report = TavroTest::RunFaultSweep(flow);
    EXPECT_THAT(report.problems, IsEmpty());
    // One run without a fault, one for each recorded call and one for each allocation. With 40
    // calls and 25 allocations that makes 66 runs, so a sweep that stopped early would be noticed.
    EXPECT_EQ(report.runs, 1 + static_cast<int>(report.calls.size()) + report.allocations);
    EXPECT_THAT(report.calls, Contains("ACAPI_Element_SetProperty"));
    EXPECT_THAT(report.calls, Contains("ACAPI_Attribute_Create"));
}

// Two walls made by the setup, and doors placed into them with the library part resolved inside.
GS::Array<API_Guid> doorWalls;

GSErrCode PlaceDoors() {
    Transition door;
    door.id = "D1";
    door.definitionId = "swing";
    door.location = TavroPoint3D{1000, 100, 0};
    door.direction = TavroPoint3D{0, 1, 0};
    API_Guid placed {}, cached {};
    const GSErrCode err = DoorBuilder::CreateDoor(door, doorWalls, placed, false);
    GS::Array<DoorBuilder::CacheWallInfo> lines;
    lines.Push({doorWalls[1], API_Coord{0, 2}, API_Coord{4, 2}});
    const GSErrCode cacheErr = DoorBuilder::CreateDoorFromCache(API_Coord{3, 2.2}, API_Coord{1, 0}, true,
                                                                true, "door800", 1.2, "D2", lines, cached);
    return err != NoError ? err : cacheErr;
}

TEST_F(BuilderFaultSweep, EveryHostFaultOfPlacingDoorsIsCleanlyRefused) {
    // The add-on's folder with its door part, which the first door copies into the project.
    const TavroTest::TempFolder addOn;
    CopyShippedPart(addOn.Path(), "Tavro Door.gsm");
    TavroTest::Flow flow;
    flow.name = "doors in walls and in cached wall lines";
    flow.setup = [&addOn] {
        HostDriver::ResetModel();
        UseAddOnFolder(addOn.Path());
        ResetCaches();
        doorWalls.Clear();
        for (const double y : {0.0, 2000.0}) {
            API_Guid wall {};
            InCommand([&] {
                return WallBuilder::CreateWall(TavroPoint3D{0, y, 0}, TavroPoint3D{4000, y, 0}, 200.0, 0, 0.0,
                                               wall, 0.0, APIInvalidAttributeIndex, false, 2);
            });
            doorWalls.Push(wall);
        }
    };
    flow.action = [] {
        return TavroTest::FlowAnswer::Code(ACAPI_CallUndoableCommand("Place Doors", PlaceDoors));
    };
    flow.teardown = [] {
        ResetCaches();
        doorWalls.Clear();
    };
    const TavroTest::SweepReport report = TavroTest::RunFaultSweep(flow);
    EXPECT_THAT(report.problems, IsEmpty());
    EXPECT_EQ(std::count(report.calls.begin(), report.calls.end(), "ACAPI_Element_Create"), 2)
        << "both doors placed";
    EXPECT_THAT(report.calls, Contains("ACAPI_LibraryManagement_CopyFilesIntoLibrary"));
    EXPECT_THAT(report.calls, Contains("ACAPI::Library::LibraryManager::GetLibIndOfLibPart"));
}

// One furniture object of a template whose part is made, or whose part failed so that the
// add-on's own part is copied in.
class FurnitureFaultSweep : public FurnitureTest {};

TEST_F(FurnitureFaultSweep, EveryHostFaultOfPlacingFurnitureIsCleanlyRefused) {
    for (const bool templatePartFailed : {false, true}) {
        const std::string ownLocation = AddOnFile(addOnFolder.Path());
        TavroTest::Flow flow;
        flow.name =
            templatePartFailed ? "furniture on the fallback part" : "furniture on its template's part";
        const FurnitureTemplate desk = Template("t1", "Desk");
        flow.setup = [&] {
            HostDriver::ResetModel();
            ResetCaches();
            HostDriver::SetOwnLocation(ownLocation);
            if (templatePartFailed) {
                HostDriver::FailNthCall("ACAPI_LibraryPart_Save", 1, APIERR_GENERAL);
                Tavro::Builders::FurnitureLibraryManager::GetLibraryIndexForTemplate(desk);
            }
        };
        flow.action = [&] {
            GS::Array<FurnitureTemplate> templates;
            templates.Push(desk);
            FurnitureObject object;
            object.planObjectTemplateId = "t1";
            object.location = TavroPoint3D{1000, 2000, 0};
            object.direction = TavroPoint3D{0, 1, 0};
            API_Guid guid {};
            return TavroTest::FlowAnswer::Code(ACAPI_CallUndoableCommand("Place Furniture", [&] {
                return Tavro::Builders::FurnitureBuilder::CreateFurniture(object, templates, 0, guid);
            }));
        };
        flow.teardown = [] {
            EXPECT_FALSE(HostDriver::ScratchPartOpen());
            ResetCaches();
        };
        const TavroTest::SweepReport report = TavroTest::RunFaultSweep(flow);
        EXPECT_THAT(report.problems, IsEmpty()) << flow.name;
        EXPECT_THAT(report.calls, Contains(templatePartFailed ? "ACAPI_LibraryManagement_CopyFilesIntoLibrary"
                                                              : "ACAPI_LibraryPart_Save"))
            << flow.name;
        EXPECT_THAT(report.calls, Contains("ACAPI_Element_Create")) << flow.name;
    }
}

// The elements of each type the open project holds, from its dump (no host call).
std::map<std::string, int> ModelElementCounts() {
    rapidjson::Document dump;
    std::string error;
    EXPECT_TRUE(HostDriver::ParseJson(HostDriver::DumpProject(), dump, &error)) << error;
    // A type the model does not hold has no entry, and reading it with operator[] gives 0. A dump
    // without an "elements" member gives an empty map, which is the right answer for an empty
    // model.
    std::map<std::string, int> counts;
    if (dump.HasMember("elements"))
        for (const auto& element : dump["elements"].GetArray())
            ++counts[element["type"].GetString()];
    return counts;
}

// The number after "  - KIND: " in the summary's created list.
int Created(const std::string& summary, const std::string& kind) {
    // The number starts after "  - " (4 characters), the kind and ": " (2 characters), hence the
    // 6: for "Walls" it is 11 characters past the match. std::stoi stops at the end of the digits.
    // A missing list or line counts as 0, which is what the summary says when nothing of that kind
    // was created.
    const std::size_t list = summary.find("Created:\n");
    const std::size_t at = summary.find("  - " + kind + ": ", list);
    return list == std::string::npos || at == std::string::npos
               ? 0
               : std::stoi(summary.substr(at + kind.size() + 6));
}

// A small building: two stories with outlines, facade and story walls, two doors, furniture.
TEST_F(FurnitureFaultSweep, EveryHostFaultOfABuildingImportKeepsItsSummaryTrue) {
    TavroBuildingData building;
    building.stories.Push(Story("S0", 0, 0.0));
    building.stories.Push(Story("S1", 1, 3000.0));
    building.stories[0].centerPolygon = kSquare;
    AddStoryWall(building.stories[1], {0, 2000, 0}, {4000, 2000, 0}, 150.0);
    building.transitions.Push(Door("D0", "S0", 1000, 0));
    // Its location lies on the story wall added above, which runs along y = 2000 from x = 0 to
    // 4000.
    building.transitions.Push(Door("D1", "S1", 1000, 2000));
    building.furnitureTemplates.Push(Template("t1", "Desk"));
    FurnitureObject& desk = building.furnitureObjects.PushNew();
    desk.id = "F1";
    desk.planObjectTemplateId = "t1";
    desk.storyId = "S1";
    desk.location = TavroPoint3D{1000, 1000, 0};
    // The mapping from stories to floors is handed in ready-made; preparing the stories has a
    // sweep of its own further down.
    const StoryPreparation prepared = Prepared({{"S0", 0.0, 0}, {"S1", 3000.0, 1}});
    const std::string ownLocation = AddOnFile(addOnFolder.Path());
    // Collects over all runs and is never cleared, so one wrong summary in any run fails the test
    // at the end.
    std::vector<std::string> mismatches;

    TavroTest::Flow flow;
    flow.name = "a building import";
    flow.setup = [&] {
        HostDriver::ResetModel();
        OpenStories(1);
        ResetCaches();
        HostDriver::SetOwnLocation(ownLocation);
    };
    flow.action = [&] {
        GS::UniString message;
        const GSErrCode err = BuildingOrchestrator::CreateBuildingFromVariantData(
            building, message, &prepared, nullptr, nullptr);
        const std::string summary = message.ToCStr(0, MaxUSize, CC_UTF8).Get();
        // Counted from the dump because this is still inside the action, where a host call would
        // itself become part of the sweep. It happens after the import has returned, so anything
        // the host took back is already gone and must not appear in the summary either.
        std::map<std::string, int> model = ModelElementCounts();
        // All zones of the model are compared with the GFA line, since this building has no spaces
        // that would make other zones.
        const int zones = model["zone"];
        const std::pair<const char*, int> expected[] = {{"Slabs", model["slab"]},
                                                        {"GFA Zones", zones},
                                                        {"Walls", model["wall"]},
                                                        {"Doors", model["door"]},
                                                        {"Furniture", model["object"]}};
        for (const auto& [kind, held] : expected)
            if (Created(summary, kind) != held)
                mismatches.push_back(std::string(kind) + ": summary " +
                                     std::to_string(Created(summary, kind)) + ", model " +
                                     std::to_string(held));
        return TavroTest::FlowAnswer::Code(err);
    };
    flow.teardown = [] { ResetCaches(); };
    const TavroTest::SweepReport report = TavroTest::RunFaultSweep(flow);
    EXPECT_THAT(report.problems, IsEmpty());
    EXPECT_THAT(mismatches, IsEmpty());
    // These show that the import got as far as merging elements and linking solids, and did not
    // only place single elements.
    for (const char* call : {"ACAPI_CallUndoableCommand", "ACAPI_Element_Merge_Elements",
                             "ACAPI_Element_SolidLink_Create", "ACAPI_Element_Create"})
        EXPECT_THAT(report.calls, Contains(call));
}

} // namespace

namespace {

// The project's story levels (m), from the dump, which makes no host call.
std::vector<double> StoryLevels() {
    const rapidjson::Document dump = TavroTest::ParsedJson(HostDriver::DumpProject());
    std::vector<double> levels;
    for (const auto& story : dump["stories"]["list"].GetArray())
        levels.push_back(story["level"].GetDouble());
    return levels;
}

// Levels are in metres: one story at 0 and one at 3.
void OpenTwoStories() {
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(R"({"stories":{"list":[{"level":0},{"level":3}]}})", "", &error))
        << error;
}

TEST_F(BuilderFaultSweep, EveryHostFaultOfPreparingStoriesLeavesTheStoriesAccountedFor) {
    TavroBuildingData building;
    // Measured from the first story, 500, 3700, 7000 and 10000 mm become 0, 3.2, 6.5 and 9.5 m.
    // The project has stories at 0 and 3, so the second has to move by 0.2 m and two more have to
    // be inserted.
    for (const double elevation : {500.0, 3700.0, 7000.0, 10000.0}) {
        TavroStory& story = building.stories.PushNew();
        story.id = "S";
        story.heightOffset = elevation;
    }
    BuildingOrchestrator::StoryPreparationResult result;
    GSErrCode code = NoError;
    std::vector<std::string> unaccounted;
    TavroTest::Flow flow;
    flow.name = "story preparation: two moves, two inserts";
    flow.setup = [&] {
        HostDriver::ResetModel();
        OpenTwoStories();
        // The result is shared by all runs and read in the teardown, so values from the run before
        // must not remain.
        result = {};
    };
    flow.action = [&] {
        code = BuildingOrchestrator::PrepareBuildingStories(building, result);
        return TavroTest::FlowAnswer::Code(code);
    };
    flow.teardown = [&] {
        // Created stories are always counted; a success either placed every story or counted
        // the moves that failed.
        const std::vector<double> levels = StoryLevels();
        const std::string run = "code " + std::to_string(code) + ": ";
        // The project starts with two stories. With two reported as created there must be four
        // levels, and a story inserted before a failure has to be counted as well.
        if (levels.size() != 2u + static_cast<std::size_t>(result.storiesCreated))
            unaccounted.push_back(run + std::to_string(levels.size()) + " stories, " +
                                  std::to_string(result.storiesCreated) + " created");
        if (code == NoError && result.storyMovesFailed == 0 &&
            levels != std::vector<double>{0, 3.2, 6.5, 9.5})
            unaccounted.push_back(run + "a story is off and no move failed");
        // A caller must not find a floor mapping that belongs to a preparation which failed.
        if (code != NoError && !result.storyFloors.IsEmpty())
            unaccounted.push_back(run + "stories mapped by a failed preparation");
    };
    const TavroTest::SweepReport report = TavroTest::RunFaultSweep(flow);
    EXPECT_THAT(report.problems, IsEmpty());
    EXPECT_THAT(unaccounted, IsEmpty());
    EXPECT_EQ(
        std::count(report.calls.begin(), report.calls.end(), "ACAPI_ProjectSetting_ChangeStorySettings"), 5)
        << "one move, two inserts, two moves";
}

TEST_F(BuilderFaultSweep, EveryHostFaultOfImportingZonesIsCleanlyRefused) {
    TavroSpaceData spaces;
    SpaceType& bed = spaces.spaceTypes.PushNew();
    bed.id = "bed";
    bed.className = "living room";
    bed.displayName = "Bedroom";
    // Two spaces of a known type and, between them, one whose type id names a unit and story S2.
    // Only the two ordinary spaces get a label, which gives the five creations expected at the
    // end.
    for (const char* id : {"bed", "UNIT:U1:S2", "bed"}) {
        TavroSpace& space = spaces.spaces.PushNew();
        space.spaceTypeId = id;
        space.labelPosition = TavroPoint3D{2000, 2000, 3000};
        space.polygon = kSquare;
    }
    TavroBuildingData building;
    building.stories.PushNew().id = "S1";
    TavroStory& upper = building.stories.PushNew();
    upper.id = "S2";
    upper.heightOffset = 3000;
    GS::UniString message;
    GSErrCode code = NoError;
    std::vector<std::string> unaccounted;
    TavroTest::Flow flow;
    flow.name = "zones of spaces and a unit";
    flow.setup = [&] {
        HostDriver::ResetModel();
        OpenTwoStories();
        ResetCaches();
        // An empty message is how a refused import is recognised below, so text from the run
        // before has to go.
        message.Clear();
    };
    flow.action = [&] {
        // The whole import is one undoable command, so an error takes back all of its zones
        // together.
        code = ACAPI_CallUndoableCommand("Import Tavro Zones", [&] {
            return BuildingOrchestrator::CreateZonesFromSpaceData(spaces, message, &building, nullptr);
        });
        return TavroTest::FlowAnswer::Code(code);
    };
    flow.teardown = [&] {
        // The summary counts the zones the model holds; a refused import leaves none and no summary.
        GS::Array<API_Guid> zones;
        ACAPI_Element_GetElemList(API_ElemType{API_ZoneID, 0}, &zones);
        const UInt32 held = zones.GetSize();
        // If the model holds 2 of the 3 zones, the text must read "Created: 2 zones | Skipped: 0 |
        // Failed: 1 (Total: 3 spaces)". The shorter sentence is used only when all three were
        // made.
        const GS::UniString expected =
            held == 3 ? GS::UniString("Successfully created all 3 zones")
                      : GS::UniString::Printf("Created: %u zones | Skipped: 0 | Failed: %u (Total: 3 spaces)",
                                              held, 3 - held);
        // A success may have lost some zones as long as the summary says so. After an error,
        // either a remaining zone or a summary text counts as a mismatch.
        if (code == NoError ? message != expected : (held != 0 || !message.IsEmpty()))
            unaccounted.push_back("code " + std::to_string(code) + ": " + std::to_string(held) +
                                  " zones, \"" + message.ToCStr(0, MaxUSize, CC_UTF8).Get() + "\"");
        ResetCaches();
    };
    const TavroTest::SweepReport report = TavroTest::RunFaultSweep(flow);
    EXPECT_THAT(report.problems, IsEmpty());
    EXPECT_THAT(unaccounted, IsEmpty());
    EXPECT_THAT(report.calls, Contains("ACAPI_ProjectSetting_GetStorySettings"));
    EXPECT_EQ(std::count(report.calls.begin(), report.calls.end(), "ACAPI_Element_Create"), 5)
        << "three zones, two labels";
}

} // namespace
