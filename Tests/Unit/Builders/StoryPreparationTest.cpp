#include "BuilderTest.hpp"
#include "ParsedJson.hpp"
#include "ProjectDriver.hpp"

#include "Builders/BuildingOrchestrator.hpp"

#include <cmath>

namespace {

using namespace BuilderTests;
using Tavro::Builders::BuildingOrchestrator;
using Tavro::Builders::ElevationToFloorMap;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using Preparation = BuildingOrchestrator::StoryPreparationResult;

// The helpers are static and the class adds no fields, so a lambda that captures nothing can call
// them too, as the last test does.
class StoryPreparationTest : public BuilderTest {
protected:
    // Opens a project with stories at these levels (m) from index 0; the top story is 3 m high.
    static void OpenStories(const std::string& levels, bool skipNullFloor = false) {
        std::string error;
        // The levels are spliced in as JSON text, so callers pass comma-separated objects without
        // the brackets. If opening fails, ASSERT_TRUE leaves just this helper: the calling test
        // runs on with the failure recorded.
        ASSERT_TRUE(HostDriver::OpenProjectText(R"({"stories":{"list":[)" + levels + R"(],"skipNullFloor":)" +
                                                    (skipNullFloor ? "true" : "false") + "}}",
                                                "", &error))
            << error;
    }

    struct Story {
        double level;
        std::string name;
        // Levels are converted between mm and m and pass through JSON, so they match within 1e-6
        // m; names must be equal. ElementsAre compares stories through this operator.
        bool operator==(const Story& other) const {
            return std::fabs(level - other.level) < 1e-6 && name == other.name;
        }
        // GoogleTest prints a story through this operator when a comparison fails.
        friend std::ostream& operator<<(std::ostream& out, const Story& s) {
            return out << "{" << s.level << " m, \"" << s.name << "\"}";
        }
    };
    // The project's stories from the lowest, and the top story's height (m).
    static std::vector<Story> Stories(double* topHeight = nullptr) {
        const rapidjson::Document dump = TavroTest::ParsedJson(HostDriver::DumpProject());
        std::vector<Story> stories;
        for (const auto& story : dump["stories"]["list"].GetArray()) {
            stories.push_back({story["level"].GetDouble(), story["name"].GetString()});
            // A height is taken just from an entry that has one. If there is none, the caller's
            // value stays, which is why callers start it at 0.
            if (topHeight != nullptr && story.HasMember("height"))
                *topHeight = story["height"].GetDouble();
        }
        return stories;
    }

    // The offset is the story's elevation in mm. Ids may repeat and offsets may be NaN or
    // infinite, as some tests need.
    static TavroStory BuildingStory(const char* id, double heightOffset, double height = 3000.0) {
        TavroStory story;
        story.id = id;
        story.heightOffset = heightOffset;
        story.height = height;
        return story;
    }
    static TavroBuildingData Building(std::initializer_list<TavroStory> stories) {
        TavroBuildingData building;
        for (const TavroStory& story : stories)
            building.stories.Push(story);
        return building;
    }
    // Inserts and moves go through the same host command, so this number covers both.
    static int StoryCommands() { return HostDriver::CallCount("ACAPI_ProjectSetting_ChangeStorySettings"); }
};

TEST_F(StoryPreparationTest, FiveElevationsOnThreeStoriesMoveTwoAndInsertTwo) {
    OpenStories(R"({"level":0},{"level":3},{"level":6})");
    // Five distinct elevations from 1000 mm up; S5b lies within 1 mm of S5 and is taller.
    const TavroBuildingData building =
        Building({BuildingStory("S1", 1000, 9000), BuildingStory("S2", 4000), BuildingStory("S3", 7500),
                  BuildingStory("S4", 10500), BuildingStory("S5", 14000, 2000),
                  BuildingStory("S5b", 14000.6, 4800), BuildingStory("S1", 4000, 1234)});
    Preparation result;
    ASSERT_EQ(BuildingOrchestrator::PrepareBuildingStories(building, result), NoError);

    // Levels are the elevations less the lowest one, 1000 mm: 7500 becomes 6.5 m and 14000 becomes
    // 13 m. Story 2 therefore moves from 6 to 6.5 m, and stories 3 and 4 are inserted.
    double topHeight = 0.0;
    EXPECT_THAT(Stories(&topHeight), ElementsAre(Story{0, ""}, Story{3, ""}, Story{6.5, ""},
                                                 Story{9.5, "Floor 3"}, Story{13, "Floor 4"}));
    EXPECT_DOUBLE_EQ(topHeight, 4.8) << "the tallest input story at the top elevation";
    EXPECT_EQ(result.storiesCreated, 2);
    EXPECT_EQ(result.storyMovesFailed, 0);
    EXPECT_EQ(result.floorOffset, 0);
    // Seven input stories give five keys: S5b falls in with 14000, and the second S1 shares 4000
    // with S2. The keys stay in input mm and are not shifted by the lowest elevation.
    EXPECT_EQ(result.elevationToFloor.GetSize(), 5u);
    for (const auto& [elevation, floor] :
         {std::pair{1000.0, 0}, {4000.0, 1}, {7500.0, 2}, {10500.0, 3}, {14000.0, 4}})
        EXPECT_EQ(result.elevationToFloor.Get(elevation), floor) << elevation;
    EXPECT_EQ(result.storyFloors.Get("S5"), 4);
    EXPECT_EQ(result.storyFloors.Get("S5b"), 4) << "within 1 mm shares the floor";
    EXPECT_EQ(result.storyFloors.Get("S1"), 0) << "the first story of an id wins";
    // The height follows the same rule as the floor: 9000 of the first S1 is kept, not 1234 of the
    // second.
    EXPECT_DOUBLE_EQ(result.storyHeights.Get("S1"), 9000.0);
    EXPECT_THAT(
        LinesWith("Adjusting elevations"),
        ElementsAre("[INFO] BuildingOrchestrator: Existing stories: Adjusting elevations for stories 0 to 2",
                    "[INFO] BuildingOrchestrator: Newly created stories: Adjusting elevations for stories 3 "
                    "to 4"));
    // Story 1 gets its line as well, although it begins and ends at 3 m.
    EXPECT_THAT(LinesWith("Adjusted story"), SizeIs(4)) << "stories 1 to 4, never 0";
    EXPECT_THAT(LinesWith("Ground floor"), IsEmpty());
    EXPECT_THAT(LinesWith("[ERROR]"), IsEmpty());
    EXPECT_THAT(LinesWith("[WARNING]"), IsEmpty());
}

TEST_F(StoryPreparationTest, AnInsertedStoryTakesTheGapAboveOrTheTallestStoryAtItsElevation) {
    struct Case {
        const char* name;
        std::vector<TavroStory> stories;
        std::vector<double> levels; // each inserted story on top of the one below it
        double topHeight;
    };
    // In the first case B is made on top of story 0, at 0 + 3 = 3 m, and with the height 6000 -
    // 2500 = 3500 mm up to C, which puts C at 6.5 m. The top story has no gap above, so its own
    // height counts, but not below 3 m: 2400 gives 3 and 4100 gives 4.1.
    const Case cases[] = {
        {"gap to the next elevation",
         {BuildingStory("A", 0), BuildingStory("B", 2500), BuildingStory("C", 6000)},
         {0, 3, 6.5},
         3},
        {"top story lower than the default",
         {BuildingStory("A", 0), BuildingStory("B", 3000, 2400)},
         {0, 3},
         3},
        {"top story taller", {BuildingStory("A", 0, 8000), BuildingStory("B", 3000, 4100)}, {0, 3}, 4.1},
        {"an elevation that is not a number is left out",
         {BuildingStory("A", 0), BuildingStory("X", kNaN, 9000), BuildingStory("B", 3000)},
         {0, 3},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetModel();
        OpenStories(R"({"level":0})");
        // The moves after the inserts fail, so that the stories show the heights they were made with.
        const int inserted = static_cast<int>(c.levels.size()) - 1;
        // The count is compared as a difference, so that commands sent before this point are not
        // charged to this case.
        const int commandsBefore = StoryCommands();
        // With two inserted stories, commands 1 and 2 are the inserts and 3 and 4 the moves that
        // fail. The ground story is the one story the project starts with, so no move comes before
        // the inserts.
        for (int k = inserted + 1; k <= 2 * inserted; ++k)
            HostDriver::FailNthCall("ACAPI_ProjectSetting_ChangeStorySettings", k, APIERR_GENERAL);
        TavroBuildingData building;
        // Building() takes an initializer list, which a vector cannot be turned into, so the
        // stories are pushed here.
        for (const TavroStory& story : c.stories)
            building.stories.Push(story);
        Preparation result;
        ASSERT_EQ(BuildingOrchestrator::PrepareBuildingStories(building, result), NoError);
        double topHeight = 0.0;
        std::vector<double> levels;
        for (const Story& story : Stories(&topHeight))
            levels.push_back(story.level);
        EXPECT_EQ(levels, c.levels);
        EXPECT_DOUBLE_EQ(topHeight, c.topHeight);
        EXPECT_EQ(result.storiesCreated, inserted);
        EXPECT_EQ(result.storyMovesFailed, inserted);
        EXPECT_EQ(StoryCommands() - commandsBefore, 2 * inserted);
        ExpectCleanCase();
    }
}

TEST_F(StoryPreparationTest, TheGroundStoryIsNeverMoved) {
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(R"({"stories":{"first":-1,"list":[{"level":-3},{"level":0.5}]}})",
                                            "", &error))
        << error;
    Preparation result;
    ASSERT_EQ(BuildingOrchestrator::PrepareBuildingStories(Building({BuildingStory("G", 200)}), result),
              NoError);
    EXPECT_EQ(StoryCommands(), 0);
    EXPECT_THAT(Stories(), ElementsAre(Story{-3, ""}, Story{0.5, ""}));
    EXPECT_THAT(
        LinesWith("[WARNING]"),
        ElementsAre("[WARNING] BuildingOrchestrator: Ground floor elevation 0.500 m doesn't match required "
                    "0.000 m (cannot adjust)"));
    EXPECT_EQ(result.storyMovesFailed, 0) << "a ground story that is off is reported, not moved";

    EXPECT_EQ(BuildingOrchestrator::SetStoryElevation(0, 1.0), APIERR_BADPARS);
    EXPECT_EQ(BuildingOrchestrator::SetStoryElevation(-1, 1.0), APIERR_BADPARS);
    EXPECT_EQ(StoryCommands(), 0);
}

TEST_F(StoryPreparationTest, AFailedMoveIsCountedAndLoggedAsAnError) {
    OpenStories(R"({"level":0},{"level":3})");
    // The first story command is the move of story 1 to 3.2 m.
    HostDriver::FailNthCall("ACAPI_ProjectSetting_ChangeStorySettings", 1, APIERR_GENERAL);
    Preparation result;
    ASSERT_EQ(
        BuildingOrchestrator::PrepareBuildingStories(
            Building({BuildingStory("A", 0), BuildingStory("B", 3200), BuildingStory("C", 6400)}), result),
        NoError);
    // Existing stories are moved before new ones are inserted, and a failed move does not stop the
    // run: story 2 is still created and brought to its own 6.4 m. Story 1 stays at 3 m, so the gap
    // between the two is 3.4 m instead of 3.2 m.
    EXPECT_EQ(result.storyMovesFailed, 1);
    EXPECT_EQ(result.storiesCreated, 1);
    // The log gives the host's code twice, as a signed decimal and as the hexadecimal form of the
    // same 32 bits.
    EXPECT_THAT(
        LinesWith("[ERROR]"),
        ElementsAre("[ERROR] BuildingOrchestrator: Failed to adjust story 1 elevation (error -2130313215, "
                    "0x81060001) - story remains at 3.000 m instead of required 3.200 m"));
    EXPECT_THAT(Stories(), ElementsAre(Story{0, ""}, Story{3, ""}, Story{6.4, "Floor 2"}));
}

// The flag is only the host's numbering: every elevation gets the story it gets without it, and
// only the names of inserted stories count from 1.
TEST_F(StoryPreparationTest, SkippingTheNullFloorChangesOnlyTheNamesOfInsertedStories) {
    const TavroBuildingData building =
        Building({BuildingStory("A", 0), BuildingStory("B", 3000), BuildingStory("C", 6000)});
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "null floor skipped" : "null floor shown");
        HostDriver::ResetModel();
        OpenStories(R"({"level":0},{"level":3})", skip);
        Preparation result;
        ASSERT_EQ(BuildingOrchestrator::PrepareBuildingStories(building, result), NoError);
        EXPECT_EQ(result.floorOffset, skip ? 1 : 0);
        for (const auto& [elevation, floor] : {std::pair{0.0, 0}, {3000.0, 1}, {6000.0, 2}})
            EXPECT_EQ(result.elevationToFloor.Get(elevation), floor) << elevation;
        EXPECT_EQ(result.storyFloors.Get("A"), 0);
        EXPECT_EQ(result.storyFloors.Get("C"), 2);
        EXPECT_EQ(result.storiesCreated, 1);
        EXPECT_EQ(result.storyMovesFailed, 0);
        EXPECT_THAT(Stories(),
                    ElementsAre(Story{0, ""}, Story{3, ""}, Story{6, skip ? "Floor 3" : "Floor 2"}));
        EXPECT_THAT(LinesWith("[ERROR]"), IsEmpty());
        EXPECT_THAT(LinesWith("[WARNING]"), IsEmpty());
    }
}

TEST_F(StoryPreparationTest, TooManyStoriesAreRefusedBeforeAnyStoryChanges) {
    OpenStories(R"({"level":0},{"level":3})");
    TavroBuildingData tall;
    for (int i = 0; i <= 1000; ++i)
        tall.stories.Push(BuildingStory("S", 3000.0 * i));
    Preparation result;
    EXPECT_EQ(BuildingOrchestrator::PrepareBuildingStories(tall, result), APIERR_BADPARS);
    EXPECT_EQ(StoryCommands(), 0);
    EXPECT_EQ(result.storiesCreated, 0);
    EXPECT_TRUE(result.elevationToFloor.IsEmpty());
    EXPECT_TRUE(result.storyFloors.IsEmpty());
    EXPECT_THAT(Stories(), SizeIs(2));

    EXPECT_THAT(LinesWith("allowed: no story created"), SizeIs(1));
}

TEST_F(StoryPreparationTest, ABuildingWithoutElevationsIsRefused) {
    Preparation result;
    EXPECT_EQ(BuildingOrchestrator::PrepareBuildingStories(TavroBuildingData(), result), APIERR_BADPARS);
    EXPECT_EQ(BuildingOrchestrator::PrepareBuildingStories(Building({BuildingStory("X", kInf)}), result),
              APIERR_BADPARS);
    EXPECT_EQ(StoryCommands(), 0);
    EXPECT_THAT(LinesWith("[ERROR]"),
                ElementsAre("[ERROR] BuildingOrchestrator: No stories found in building data",
                            "[ERROR] BuildingOrchestrator: Failed to create required "
                            "stories: error -2130313112",
                            "[ERROR] BuildingOrchestrator: Failed to create elevation-to-"
                            "floor mapping",
                            "[ERROR] BuildingOrchestrator: Failed to create required "
                            "stories: error -2130313112"));
}

TEST_F(StoryPreparationTest, StoryReadsAndMovesAreRefusedOutsideTheStoryList) {
    OpenStories(R"({"level":0},{"level":3})");
    double level = 0.0;
    EXPECT_EQ(BuildingOrchestrator::GetStoryElevation(1, level), NoError);
    EXPECT_DOUBLE_EQ(level, 3.0);
    EXPECT_EQ(BuildingOrchestrator::GetStoryElevation(2, level), APIERR_BADINDEX);
    EXPECT_EQ(BuildingOrchestrator::SetStoryElevation(2, 7.0), APIERR_BADINDEX);
    EXPECT_EQ(BuildingOrchestrator::SetStoryElevation(1, 0.0005), APIERR_BADPARS) << "no room below";
    EXPECT_EQ(BuildingOrchestrator::SetStoryElevation(1, kNaN), APIERR_BADPARS);
    EXPECT_EQ(StoryCommands(), 0);
    EXPECT_EQ(BuildingOrchestrator::SetStoryElevation(1, 2.5), NoError);
    EXPECT_THAT(Stories(), ElementsAre(Story{0, ""}, Story{2.5, ""}));
}

} // namespace

// Moving the stories reads the story settings a fixed number of times, however many there are:
// each read lists every story, so one read per move would grow with the square of the stories.
TEST_F(StoryPreparationTest, StorySettingsAreReadAFixedNumberOfTimes) {
    const auto readsFor = [](int elevations) {
        OpenStories(R"({"level":0})");
        TavroBuildingData building;
        for (int i = 0; i < elevations; ++i)
            building.stories.Push(BuildingStory(("S" + std::to_string(i)).c_str(), 3000.0 * i));
        // Taken after the project is opened, so reads made by the opening are left out.
        const int before = HostDriver::CallCount("ACAPI_ProjectSetting_GetStorySettings");
        Preparation result;
        // The lambda returns a value, and GoogleTest's ASSERT macros work only in functions that
        // return void, so EXPECT is used.
        EXPECT_EQ(BuildingOrchestrator::PrepareBuildingStories(building, result), NoError);
        EXPECT_EQ(result.storyMovesFailed, 0);
        EXPECT_EQ(static_cast<int>(Stories().size()), elevations);
        // The elevations are 3 m apart from 0, so 5 of them end at 12 m and 40 at 117 m.
        EXPECT_DOUBLE_EQ(Stories().back().level, 3.0 * (elevations - 1));
        return HostDriver::CallCount("ACAPI_ProjectSetting_GetStorySettings") - before;
    };
    // The two counts are compared with each other, not with a number, so a change that adds one
    // read per run still passes while one read per story fails.
    EXPECT_EQ(readsFor(5), readsFor(40));
}
