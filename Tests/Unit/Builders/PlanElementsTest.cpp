#include "BuilderTest.hpp"
#include "FurnitureTest.hpp"
#include "Utf8.hpp"
#include "WallProjects.hpp"

#include "Builders/BuildingOrchestrator.hpp"

namespace {

using BuilderTests::BuilderTest;
using Tavro::Builders::BuildingOrchestrator;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using PlanElementsTest = BuilderTest;
using PlanFurnitureTest = BuilderTests::FurnitureTest;

// Unit walls of 100 mm along the given edges (pairs of (x, y) points in mm).
WallGuides Walls(const std::vector<std::array<double, 4>>& edges) {
    WallGuides guides;
    for (const auto& e : edges) {
        // Each edge brings two vertices of its own, so edge n uses vertices 2n and 2n + 1. Edges
        // that meet at a corner repeat the point instead of sharing an index.
        const int first = static_cast<int>(guides.vertices.GetSize());
        guides.vertices.Push(TavroPoint3D{e[0], e[1], 0.0});
        guides.vertices.Push(TavroPoint3D{e[2], e[3], 0.0});
        GS::Array<int> edge;
        edge.Push(first);
        edge.Push(first + 1);
        // The guide's key is the index its edge is about to get, written as text, so the guide
        // must be added before the edge is pushed: the first edge gets "0", the second "1".
        guides.guides.Add(
            GS::UniString::Printf("%u", static_cast<unsigned>(guides.edges.GetSize())),
            WallGuide{GS::UniString("unit-plan"), WallGuideGeometry{GS::UniString("simple"), 100.0}});
        guides.edges.Push(edge);
    }
    return guides;
}

// Position is in millimetres and the direction is fixed along +y, across the horizontal walls used
// here. Only the type and the place vary between the tests.
Transition Door(const char* type, double x, double y) {
    Transition door;
    door.id = "D";
    door.type = type;
    door.location = TavroPoint3D{x, y, 0.0};
    door.direction = TavroPoint3D{0.0, 1.0, 0.0};
    door.definitionId = "door900";
    return door;
}

std::vector<API_Guid> ElementsOf(API_ElemTypeID type) {
    GS::Array<API_Guid> list;
    ACAPI_Element_GetElemList(API_ElemType{type, 0}, &list);
    return std::vector<API_Guid>(list.begin(), list.end());
}

// The four created counts come first, then the four failed ones, both in the order walls, zones,
// doors, furniture. Tests compare the whole text, so a count that lands in the wrong row fails
// too: Summary(0, 0, 0, 1, 0, 0, 0, 1) is one furniture item made and one failed.
std::string Summary(int walls, int zones, int doors, int furniture, int wallsFailed, int zonesFailed,
                    int doorsFailed, int furnitureFailed) {
    return "Plan Import Complete\n\nCreated:\n  - Walls: " + std::to_string(walls) +
           "\n  - Zones: " + std::to_string(zones) + "\n  - Doors: " + std::to_string(doors) +
           "\n  - Furniture: " + std::to_string(furniture) +
           "\n\nFailed:\n  - Walls: " + std::to_string(wallsFailed) +
           "\n  - Zones: " + std::to_string(zonesFailed) + "\n  - Doors: " + std::to_string(doorsFailed) +
           "\n  - Furniture: " + std::to_string(furnitureFailed);
}

GSErrCode Build(const PlanTemplate& plan, const GS::Array<API_Guid>& boundary, const API_Guid& zone,
                GS::UniString& message) {
    return BuilderTest::InCommand(
        [&] { return BuildingOrchestrator::CreatePlanElements(plan, boundary, zone, message); });
}

TEST_F(PlanElementsTest, TheFloorIsTheZonesElseTheActiveStorys) {
    struct Case {
        const char* name;
        int activeStory;
        const char* zone; // short name; "?" an identifier no element has
        short floor;
    };
    const Case cases[] = {
        {"no zone: the active story", 1, nullptr, 1},
        {"the zone's story", 0, "Z", 1},
        {"a zone that cannot be read: the ground floor", 1, "?", 0},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        ResetCaches();
        TavroTest::ProjectExtras extras;
        extras.activeStory = c.activeStory;
        extras.elements = {R"({"type":"zone","id":"Z","story":1,"outline":[[0,0],[1,0],[1,1]]})"};
        TavroTest::OpenWalls({}, extras);
        PlanTemplate plan;
        plan.wallGuides = Walls({{0, 0, 3000, 0}});
        API_Guid zone = APINULLGuid;
        if (c.zone != nullptr)
            zone = std::string(c.zone) == "?"
                       ? GSGuid2APIGuid(GS::Guid("{0C0FFEE0-0000-0000-0000-000000000001}"))
                       : HostDriver::ElementId(c.zone);
        GS::UniString message;
        EXPECT_EQ(Build(plan, {}, zone, message), NoError) << c.name;
        const std::vector<API_Guid> walls = ElementsOf(API_WallID);
        ASSERT_EQ(walls.size(), 1u) << c.name;
        EXPECT_EQ(Element(walls[0]).header.floorInd, c.floor) << c.name;
        ExpectCleanCase();
    }
    EXPECT_THAT(LinesWith("Failed to get zone floor index (error -2130312914), using ground floor"),
                Not(IsEmpty()));
}

// Created and failed walls count one by one: a refused wall, and a guide too thin to stand.
TEST_F(PlanElementsTest, WallsCountAndAreMergedOnce) {
    struct Case {
        const char* name;
        std::vector<std::array<double, 4>> edges;
        int failNthCreate; // 0: none; -1: every wall
        int created;
        int failed;
        int merges;
        bool failMerge = false;
        bool secondGuideWithoutWidth = false;
    };
    const std::vector<std::array<double, 4>> three = {
        {0, 0, 3000, 0}, {3000, 0, 3000, 3000}, {3000, 3000, 0, 3000}};
    const Case cases[] = {
        {"no edges", {}, 0, 0, 0, 0},
        {"three walls", three, 0, 3, 0, 1},
        {"one of three fails", three, 2, 2, 1, 1},
        {"every wall fails", three, -1, 0, 3, 0},
        {"the merge fails: only logged", three, 0, 3, 0, 1, true},
        {"a guide of width 0", three, 0, 2, 1, 1, false, true},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        ResetCaches();
        TavroTest::OpenWalls({});
        if (c.failNthCreate > 0)
            HostDriver::FailNthCall("ACAPI_Element_Create", c.failNthCreate, APIERR_GENERAL);
        if (c.failNthCreate < 0)
            HostDriver::FailCallsFor("ACAPI_Element_Create", "wall", APIERR_GENERAL);
        if (c.failMerge)
            HostDriver::FailNthCall("ACAPI_Element_Merge_Elements", 1, APIERR_GENERAL);
        PlanTemplate plan;
        plan.wallGuides = Walls(c.edges);
        if (c.secondGuideWithoutWidth)
            plan.wallGuides.guides.Put(
                "1", WallGuide{GS::UniString("unit-plan"), WallGuideGeometry{GS::UniString("simple"), 0.0}});
        GS::UniString message;
        const GSErrCode err = Build(plan, {}, APINULLGuid, message);
        EXPECT_EQ(err, c.created > 0 ? NoError : APIERR_BADPARS) << c.name;
        EXPECT_EQ(TavroTest::Utf8(message), Summary(c.created, 0, 0, 0, c.failed, 0, 0, 0)) << c.name;
        EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_Merge_Elements"), c.merges) << c.name;
        EXPECT_EQ(Logged("[WARNING] BuildingOrchestrator: Wall merge failed: error -2130313215"), c.failMerge)
            << c.name;
        EXPECT_EQ(ElementsOf(API_WallID).size(), static_cast<std::size_t>(c.created)) << c.name;
        ExpectCleanCase();
    }
}

// Doors go into the plan's walls first, then the room's boundary walls, each offered once.
TEST_F(PlanElementsTest, DoorsPreferCreatedWallsAndOnlyDoorTransitionsCount) {
    // The host's walls are given in metres and the plan in millimetres. The door at y 1000 is thus
    // 100 mm from both wall axes, so distance cannot decide between them and the order of
    // preference must.
    TavroTest::OpenWalls({{1, 1.1, 3, 1.1, 0.1}});
    const API_Guid boundary = HostDriver::ElementId("W1");
    PlanTemplate plan;
    plan.wallGuides = Walls({{1000, 900, 3000, 900}});
    // Halfway between the plan's wall (y 0.9 m) and the boundary wall (y 1.1 m).
    for (const char* type : {"door", "opening", "Door", "window"})
        plan.transitions.Push(Door(type, 2000, 1000));
    GS::UniString message;
    ASSERT_EQ(Build(plan, {boundary, boundary}, APINULLGuid, message), NoError);
    // Of the four transitions only "door" is counted. "opening", "window" and the capitalised
    // "Door" appear neither as created nor as failed, so the type is compared with its case and
    // other types are passed over.
    EXPECT_EQ(TavroTest::Utf8(message), Summary(1, 0, 1, 0, 0, 0, 0, 0));
    const std::vector<API_Guid> doors = ElementsOf(API_DoorID);
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_NE(Element(doors[0]).door.owner, boundary);

    // Without walls of its own the plan's door goes into the boundary wall.
    HostDriver::ResetHost();
    ResetCaches();
    TavroTest::OpenWalls({{1, 1.1, 3, 1.1, 0.1}});
    plan.wallGuides = WallGuides();
    // W1 is looked up again because the host was reset and the project reopened. The call succeeds
    // with no wall created, since the door alone counts as something made.
    ASSERT_EQ(Build(plan, {HostDriver::ElementId("W1")}, APINULLGuid, message), NoError);
    EXPECT_EQ(TavroTest::Utf8(message), Summary(0, 0, 1, 0, 0, 0, 0, 0));
}

// Each plan has three containers, of which one finds its space type. "Kitchen" fails because the
// lookup goes by id, with its case, and not by display name, so two failures are the base in every
// row. A unit zone comes on top only for plan type "unit" with bounds: it makes 2 created, or 3
// failed when the host refuses it.
TEST_F(PlanElementsTest, ZonesForKnownSpaceTypesAndOneUnitZone) {
    struct Case {
        const char* name;
        const char* planType;
        bool bounds;
        bool unitZoneRefused; // the third create, after the kitchen zone and its label, is refused
        int zones;
        int failed;
    };
    const Case cases[] = {
        {"unit plan", "unit", true, false, 2, 2},
        {"not a unit", "floor", true, false, 1, 2},
        {"unit without bounds", "unit", false, false, 1, 2},
        {"unit zone refused", "unit", true, true, 1, 3},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        ResetCaches();
        TavroTest::OpenWalls({});
        if (c.unitZoneRefused)
            HostDriver::FailNthCall("ACAPI_Element_Create", 3, APIERR_GENERAL);
        PlanTemplate plan;
        plan.planType = c.planType;
        if (c.bounds)
            plan.bounds = BuilderTests::kSquare;
        SpaceType kitchen;
        kitchen.id = "kitchen";
        kitchen.displayName = "Kitchen";
        plan.spaceTypes.Push(kitchen);
        for (const char* spaceType : {"kitchen", "", "Kitchen"}) {
            PlanContainer& container = plan.subContainers.PushNew();
            container.id = "C";
            container.spaceTypeId = spaceType;
            container.bounds = BuilderTests::kSquare;
        }
        GS::UniString message;
        EXPECT_EQ(Build(plan, {}, APINULLGuid, message), NoError) << c.name;
        EXPECT_EQ(TavroTest::Utf8(message), Summary(0, c.zones, 0, 0, 0, c.failed, 0, 0)) << c.name;
        std::vector<std::string> names;
        for (const API_Guid& zone : ElementsOf(API_ZoneID))
            names.push_back(TavroTest::Utf8(GS::UniString(Element(zone).zone.roomName)));
        // One zone belongs to the kitchen, so the others must be called "Unit": one when two zones
        // exist, none when there is one.
        EXPECT_EQ(std::count(names.begin(), names.end(), "Unit"), c.zones - 1) << c.name;
        EXPECT_EQ(Logged("[INFO] BuildingOrchestrator: Created unit zone 'Unit'"), c.zones == 2) << c.name;
        EXPECT_EQ(Logged("[WARNING] BuildingOrchestrator: Failed to create unit zone: error " +
                         std::to_string(APIERR_GENERAL)),
                  c.unitZoneRefused)
            << c.name;
        EXPECT_TRUE(
            Logged("[WARNING] BuildingOrchestrator: SpaceType not found for container C (spaceTypeId: )"));
        ExpectCleanCase();
    }
}

TEST_F(PlanElementsTest, NothingCreatedIsAnErrorWithTheFullSummary) {
    TavroTest::OpenWalls({});
    PlanTemplate plan;
    plan.transitions.Push(Door("door", 0, 0));
    GS::UniString message;
    EXPECT_EQ(Build(plan, {}, APINULLGuid, message), APIERR_BADPARS);
    EXPECT_EQ(TavroTest::Utf8(message), Summary(0, 0, 0, 0, 0, 0, 1, 0));
    EXPECT_THAT(LinesWith("furniture items"), IsEmpty());
}

// Each plan object counts on its own: one of an unknown template fails and the next is still made.
TEST_F(PlanFurnitureTest, EachPlanObjectCounts) {
    TavroTest::OpenWalls({});
    PlanTemplate plan;
    plan.planObjectTemplates.Push(BuilderTests::Template("t", "Table"));
    // The unknown template comes first on purpose: if the step stopped at its first failure, the
    // table would be missing.
    for (const char* templateId : {"missing", "t"}) {
        FurnitureObject& object = plan.planObjects.PushNew();
        object.id = "F";
        object.planObjectTemplateId = templateId;
        object.location = TavroPoint3D{1000.0, 1000.0, 0.0};
        object.direction = TavroPoint3D{1.0, 0.0, 0.0};
    }
    GS::UniString message;
    EXPECT_EQ(Build(plan, {}, APINULLGuid, message), NoError);
    EXPECT_EQ(TavroTest::Utf8(message), Summary(0, 0, 0, 1, 0, 0, 0, 1));
    EXPECT_EQ(ElementsOf(API_ObjectID).size(), 1u);
    // The log line gives the number of items to try, 2, and is not reduced by the one that fails.
    EXPECT_TRUE(Logged("[INFO] BuildingOrchestrator: Creating 2 furniture items..."));
}

} // namespace
