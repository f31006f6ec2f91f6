/*
 * Runs the door and furniture steps of BuildingOrchestrator on real walls and templates in the
 * test host, and judges them by element counts, owner walls, floors and report lines. For doors,
 * MakeWalls creates the walls, DoorPhase groups them by floor and puts them on the grid, and its
 * Place runs the door step on that state. The furniture tests first resolve a floor for single
 * objects, then run the whole furniture step. Reports pile up within a test, so table cases note
 * the line count first and look only at newer lines.
 */
#include "BuildingTest.hpp"
#include "FurnitureTest.hpp"

#include "Builders/DoorBuilder.hpp"
#include "Builders/DoorWallGrid.hpp"
#include "Builders/StoryFloorIndex.hpp"
#include "Builders/WallBuilder.hpp"

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace BuilderTests;
using Tavro::Builders::DoorBuilder;
using Tavro::Builders::DoorWallGrid;
using Tavro::Builders::HotlinkedUnitSet;
using Tavro::Builders::StoryFloorIndex;
using Tavro::Builders::WallBuilder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using Counts = BuildingOrchestrator::ElementCounts;

class BuildingDoorsTest : public BuilderTest {
protected:
    // The report lines written after the first `seen` ones.
    static std::vector<std::string> NewLines(std::size_t seen) {
        std::vector<std::string> lines = ReportTexts();
        // The min keeps the erased range valid if the report now has fewer lines than were seen.
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(seen, lines.size())));
        return lines;
    }
    // Inside the fixture's tests this name hides the gmock matcher, which is why they spell that
    // one testing::Contains.
    static bool Contains(const std::string& line, const char* text) {
        return line.find(text) != std::string::npos;
    }
};

// A wall to create, given by its floor and its two end points.
struct WallLine {
    short floor;
    double x1, y1, x2, y2; // mm
};

// Creates the walls in the order given, each in its own undoable command. A guid is pushed even if
// creation failed, so walls[i] still belongs to lines[i], and tests can name an owner wall by its
// index.
GS::Array<API_Guid> MakeWalls(const std::vector<WallLine>& lines) {
    GS::Array<API_Guid> walls;
    for (const WallLine& l : lines) {
        API_Guid guid = APINULLGuid;
        EXPECT_EQ(BuilderTest::InCommand([&] {
                      return WallBuilder::CreateWall(TavroPoint3D{l.x1, l.y1, 0}, TavroPoint3D{l.x2, l.y2, 0},
                                                     200.0, l.floor, 0.0, guid, 0.0, APIInvalidAttributeIndex,
                                                     false, 2);
                  }),
                  NoError);
        walls.Push(guid);
    }
    return walls;
}

// The created walls grouped and on the grid, as the door phase has them.
struct DoorPhase {
    GS::Array<API_Guid> createdWalls;
    BuildingOrchestrator::WallsByFloor wallsByFloor;
    DoorWallGrid grid;
    // Story ids as doors give them, mapped to floor indices. An id missing here, such as SX, is an
    // unknown story; S2 is known, but the tests put no wall on its floor.
    GS::HashTable<GS::UniString, short> storyFloors;

    // Grouping has to come before any Place call, since it fills both wallsByFloor and the grid
    // that the door step is given.
    explicit DoorPhase(const GS::Array<API_Guid>& walls) : createdWalls(walls) {
        BuildingOrchestrator::GroupWallsByFloor(createdWalls, wallsByFloor, grid);
        storyFloors.Add("S0", 0);
        storyFloors.Add("S1", 1);
        storyFloors.Add("S2", 2);
    }

    // The doors placed, with the owner wall of the last one created (null when none was).
    Counts Place(const std::vector<Transition>& doors, const HotlinkedUnitSet& hotlinked,
                 API_Guid* owner = nullptr) {
        TavroBuildingData building;
        for (const Transition& door : doors)
            building.transitions.Push(door);
        Counts counts;
        // Counted before the step so that a door from an earlier call is not taken for a new one.
        // The last door listed is then read as the newest.
        const USize before = ElementsOf(API_DoorID).GetSize();
        // The command's own return code is dropped; tests judge the step by its counts and the
        // doors in the model.
        BuilderTest::InCommand([&] {
            return BuildingOrchestrator::CreateBuildingDoors(building, storyFloors, wallsByFloor,
                                                             createdWalls, grid, hotlinked, counts);
        });
        const GS::Array<API_Guid> placed = ElementsOf(API_DoorID);
        if (owner != nullptr)
            *owner =
                placed.GetSize() > before ? BuilderTest::Element(placed.GetLast()).door.owner : APINULLGuid;
        return counts;
    }
};

TEST_F(BuildingDoorsTest, DoorsAreOfferedTheWallsOfTheirFloor) {
    OpenStories(2);
    // Wall 0 runs along y = 0 on floor 0 and wall 1 along y = 2000 on floor 1, so the same point
    // can be near one floor's wall and far from the other's.
    const GS::Array<API_Guid> walls = MakeWalls({{0, 0, 0, 4000, 0}, {1, 0, 2000, 4000, 2000}});
    GS::Array<API_Guid> created = walls;
    const API_Guid gone = HostDriver::AddElement(API_WallID);
    HostDriver::RemoveElement(gone);
    created.Push(gone); // a created wall that cannot be read any more
    DoorPhase phase(created);
    // The unreadable wall is still in the total of 3, but it adds no floor of its own.
    EXPECT_TRUE(Logged("[INFO] BuildingOrchestrator: Pre-grouped 3 walls into 2 floors for door placement"))
        << testing::PrintToString(ReportTexts());

    struct Case {
        const char* story;
        double y;
        int placedIn; // index of the owner wall, -1 for no door
        const char* line;
    };
    // The third door is 100 mm from wall 1, but that wall is on floor 1, so the distance reported
    // is the 2100 mm to wall 0. With the unknown story SX the same point gets wall 1, as walls of
    // all floors are offered. A known story without walls does not fall back that way: S2 gets no
    // door.
    const Case cases[] = {
        {"S0", 100, 0, nullptr},
        {"S1", 2100, 1, nullptr},
        {"S0", 2100, -1,
         "Door 'D' SKIPPED: Distance to nearest wall is 2.100m"}, // the wall above is not its floor's
        {"SX", 2100, 1, "Door 'D': Story ID 'SX' not found in story levels, using all walls"},
        {"S2", 100, -1, "Door 'D': Story ID 'S2' maps to floor 2, but no walls exist on that floor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.story) + " " + std::to_string(c.y));
        const std::size_t seen = ReportTexts().size();
        API_Guid owner = APINULLGuid;
        const Counts counts = phase.Place({Door("D", c.story, 1000, c.y)}, {}, &owner);
        EXPECT_EQ(counts.succeeded, c.placedIn >= 0 ? 1 : 0);
        EXPECT_EQ(counts.failed, c.placedIn >= 0 ? 0 : 1);
        EXPECT_EQ(owner, c.placedIn >= 0 ? walls[c.placedIn] : APINULLGuid);
        const std::vector<std::string> lines = NewLines(seen);
        // The expected line must appear exactly once. With no line expected the predicate matches
        // nothing, so other lines may still be written.
        EXPECT_EQ(std::count_if(
                      lines.begin(), lines.end(),
                      [&](const std::string& line) { return c.line != nullptr && Contains(line, c.line); }),
                  c.line != nullptr ? 1 : 0);
    }
}

// The door goes where the door builder puts it when offered every wall of the floor (ties to the
// earlier wall, the reach taken to its limit), while only the walls near it are read.
TEST_F(BuildingDoorsTest, NearWallsGiveTheSameDoorsAsAllWallsOfTheFloor) {
    std::vector<WallLine> lines;
    for (int i = 0; i < 30; ++i)
        lines.push_back({0, 0, 800.0 * i, 20000, 800.0 * i}); // 0.8 m apart: a door midway is 0.4 m from two
    lines.push_back({0, 10000, -5000, 10000, 30000});         // across all of them
    lines.push_back({0, 0.4, 0, 0.4, 1000});                  // shorter than the builder takes
    const GS::Array<API_Guid> walls = MakeWalls(lines);
    DoorPhase phase(walls);
    // The first two points are midway between two walls. At (10000, 4000) the door lies on both a
    // horizontal wall and the crossing one. The topmost horizontal wall is at y = 29 * 800 =
    // 23200, so y = 23700 and y = 23699 are 500 and 499 mm from it. Negative x and x above 20000
    // lie past the wall ends.
    const std::vector<std::pair<double, double>> points = {
        {5000, 400},   {5000, 1200},  {10000, 4000}, {10300, 4000}, {10600, 4000}, {3000, 24000},
        {3000, 23700}, {3000, 23699}, {-600, 100},   {0.2, 300},    {21000, 800},  {20300, 23500},
    };
    for (const auto& [x, y] : points) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        const Transition door = Door("D", "S0", x, y);
        API_Guid direct = APINULLGuid;
        // The reference result: the builder gets all 32 walls directly, without grouping or grid.
        // This door stays in the model, but Place counts the doors afterwards and so does not
        // mistake it for its own.
        const GSErrCode directErr =
            InCommand([&] { return DoorBuilder::CreateDoor(door, walls, direct, false); });
        const API_Guid directOwner = directErr == NoError ? Element(direct).door.owner : APINULLGuid;

        // Taken after the direct door was read, because Element itself calls ACAPI_Element_Get.
        const int readsBefore = HostDriver::CallCount("ACAPI_Element_Get");
        API_Guid owner = APINULLGuid;
        const Counts counts = phase.Place({door}, {}, &owner);
        // A refusal must match too: where the builder finds no wall among all of them, the door
        // step must fail as well.
        EXPECT_EQ(counts.succeeded, directErr == NoError ? 1 : 0);
        EXPECT_EQ(owner, directOwner);
        if (directErr == NoError) {
            // The difference includes the one read Place makes to find the owner. Reading all 32
            // walls would go far beyond the limit of 8.
            EXPECT_LE(HostDriver::CallCount("ACAPI_Element_Get") - readsBefore, 8)
                << "reads only the walls near it";
        }
    }
}

TEST_F(BuildingDoorsTest, HotlinkedUnitDoorsAreEntranceDoorsOrInteriorDoorsSkipped) {
    const GS::Array<API_Guid> walls = MakeWalls({{0, 0, 0, 4000, 0}});
    DoorPhase phase(walls);
    HotlinkedUnitSet hotlinked;
    hotlinked.Add("U1", true);
    struct Case {
        const char* name;
        Transition door;
        bool doorCreationFails;
        Counts counts;
        const char* infoLine; // null: no line of hotlinked doors
    };
    // The only wall is at y = 0, so a door at y = 100 is near it and one at y = 3000 is not. For
    // the hotlinked unit U1, no near wall means an interior door, counted neither as placed nor as
    // failed. A host error on a near wall is still a failure, and so is a missing wall for U2,
    // which is not in the set.
    const Case cases[] = {
        {"entrance door",
         Door("D", "S0", 1000, 100, "U1"),
         false,
         {1, 0},
         "1 entrance doors placed in story walls, 0"},
        {"interior door: no wall near",
         Door("D", "S0", 1000, 3000, "U1"),
         false,
         {0, 0},
         "0 entrance doors placed in story walls, 1 interior doors skipped (walls in hotlink modules)"},
        {"unknown story, no wall near", Door("D", "SX", 1000, 3000, "U1"), false, {0, 0}, "1 interior doors"},
        {"near, but the host refuses the door", Door("D", "S0", 1000, 100, "U1"), true, {0, 1}, nullptr},
        {"a unit that is not hotlinked", Door("D", "S0", 1000, 3000, "U2"), false, {0, 1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t seen = ReportTexts().size();
        // Set after the walls exist, so the first create call to fail is the door's.
        if (c.doorCreationFails)
            HostDriver::FailNthCall("ACAPI_Element_Create", 1, APIERR_GENERAL);
        const Counts counts = phase.Place({c.door}, hotlinked);
        EXPECT_EQ(counts.succeeded, c.counts.succeeded);
        EXPECT_EQ(counts.failed, c.counts.failed);
        const std::vector<std::string> lines = NewLines(seen);
        const auto hotlinkedLines = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return Contains(line, "[INFO] BuildingOrchestrator: Hotlinked unit doors: ");
        });
        EXPECT_EQ(hotlinkedLines, c.infoLine != nullptr ? 1 : 0);
        // This holds for the unknown story as well: its usual warning about using all walls must
        // not appear for a skipped door.
        if (c.infoLine != nullptr && c.counts.succeeded == 0) {
            EXPECT_EQ(lines.size(), 1u) << "a skipped interior door logs nothing of its own";
        }
        for (const std::string& line : lines) {
            if (c.infoLine != nullptr && Contains(line, "Hotlinked unit doors")) {
                EXPECT_THAT(line, HasSubstr(c.infoLine));
            }
        }
    }
}

// Stories in an order whose first is not the lowest; floors -1, 0 and 1.
TavroBuildingData ThreeStories() {
    TavroBuildingData building;
    building.stories.Push(Story("U", 1, 3000.0));
    building.stories.Push(Story("G", 0, 0.0));
    building.stories.Push(Story("B", -1, -3000.0));
    building.stories.Push(Story("G", 5, 9000.0)); // a later story of the same id is not taken
    return building;
}
// Story id, elevation in millimetres and floor, in the same order as ThreeStories. The second G
// has no entry, so G stands for floor 0 alone.
const StoryPreparation kThreeFloors = Prepared({{"U", 3000.0, 1}, {"G", 0.0, 0}, {"B", -3000.0, -1}});

TEST_F(BuildingDoorsTest, FurnitureFloorByStoryThenHeightThenFirstStory) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        bool stories;
        const char* storyId;
        double z;
        short floor;
        const char* warning; // null: none
    };
    // A known story wins over height: z = 2900 is nearer to U at 3000, yet G gives floor 0.
    // Otherwise the nearest elevation counts: 2000 is 1000 from U and 2000 from G, so floor 1. The
    // limit of 5 m is exclusive: -7999 is 4999 from the basement at -3000 and is taken, while
    // -8000 is exactly 5000 away and goes to the first story listed, U on floor 1. A z of 0 counts
    // as no height, although G lies at 0.
    const Case cases[] = {
        {"by story", true, "G", 2900.0, 0, nullptr},
        {"unknown story, by height", true, "X", 2000.0, 1,
         "Furniture 'F': storyId='X' does not match any story"},
        {"basement by height", true, "", -2000.0, -1, nullptr},
        {"equally near two elevations: the lower", true, "", 1500.0, 0, nullptr},
        {"within 5 m", true, "", -7999.0, -1, nullptr},
        {"exactly 5 m from the nearest: first story", true, "", -8000.0, 1,
         "Furniture 'F': Z-coordinate -8000 mm not within tolerance of any story elevation"},
        {"z not a number: first story", true, "", kNaN, 1, "not within tolerance"},
        {"z of 0 and no story: first story", true, "X", 0.0, 1,
         "Furniture 'F': Using fallback to first story (floor 1 with offset)"},
        {"no stories", false, "X", 0.0, 0, "Furniture 'F': No stories available, using ground floor (0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TavroBuildingData building = c.stories ? ThreeStories() : TavroBuildingData();
        const StoryPreparation preparation = c.stories ? kThreeFloors : StoryPreparation();
        const StoryFloorIndex index(building, preparation.elevationToFloor);
        FurnitureObject object;
        object.id = "F";
        object.storyId = c.storyId;
        object.location.z = c.z;
        const std::size_t seen = ReportTexts().size();
        EXPECT_EQ(BuildingOrchestrator::ResolveFurnitureFloor(object, index), c.floor);
        const std::vector<std::string> lines = NewLines(seen);
        // A case without a warning must write nothing at all, so an empty story id resolved by
        // height stays silent, unlike an unknown one.
        if (c.warning != nullptr)
            EXPECT_THAT(lines, testing::Contains(HasSubstr(c.warning)));
        else
            EXPECT_THAT(lines, IsEmpty());
    }
}

// Adds nothing to FurnitureTest; it gives these tests a suite name of their own.
class BuildingFurnitureTest : public FurnitureTest {};

TEST_F(BuildingFurnitureTest, FurnitureOfHotlinkedUnitsIsSkippedAndWithoutTemplatesNoneIsTried) {
    TavroBuildingData building = ThreeStories();
    // One item in the hotlinked unit, one without a unit and one in a unit that is not hotlinked;
    // only the first is to be left out.
    for (const char* unit : {"U1", "", "U2"}) {
        FurnitureObject& object = building.furnitureObjects.PushNew();
        object.id = "F";
        object.planObjectTemplateId = "t1";
        object.unitId = unit;
        object.storyId = "U";
        object.location = TavroPoint3D{1000, 1000, 0};
    }
    HotlinkedUnitSet hotlinked;
    hotlinked.Add("U1", true);
    OpenStories(1);
    // Both passes use the same model and report. The second starts with the 2 objects of the first
    // still there, hence the count taken before each call.
    for (const bool withTemplates : {true, false}) {
        SCOPED_TRACE(withTemplates);
        building.furnitureTemplates.Clear();
        if (withTemplates)
            building.furnitureTemplates.Push(Template("t1", "Desk"));
        const std::size_t objectsBefore = ElementsOf(API_ObjectID).GetSize();
        Counts counts;
        InCommand([&] {
            return BuildingOrchestrator::CreateBuildingFurniture(building, kThreeFloors, 0, hotlinked,
                                                                 counts);
        });
        EXPECT_EQ(counts.succeeded, withTemplates ? 2 : 0);
        // Skipped items are not failures, and neither are the items left untried when there are no
        // templates.
        EXPECT_EQ(counts.failed, 0);
        const GS::Array<API_Guid> objects = ElementsOf(API_ObjectID);
        // Also guards the loop below, which looks only at the objects this pass added.
        ASSERT_EQ(objects.GetSize(), objectsBefore + counts.succeeded);
        for (UIndex i = objectsBefore; i < objects.GetSize(); ++i)
            EXPECT_EQ(Element(objects[i]).header.floorInd, 1) << "the floor of story U";
    }
    // Each line is expected once over both passes, so the pass without templates must stop before
    // it writes the unit counts or the skipped items. U1 and U2 make the 2 items with a unit id,
    // and only U1 is skipped.
    EXPECT_THAT(LinesWith("Furniture: 2 with unitId, 1 without unitId, 1 hotlinkedUnitIds"), SizeIs(1));
    EXPECT_THAT(LinesWith("Skipped 1 furniture items (already in hotlink modules)"), SizeIs(1));
    EXPECT_THAT(LinesWith("Furniture instances provided but no templates found - skipping"), SizeIs(1));
}

} // namespace
