#include "BuildingImportTestSupport.hpp"
#include "CommandTest.hpp"

#include "Commands/DeferredBuildingCache.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace TavroTest;
using JSCommands::DeferredBuildingCache;
using JSCommands::PlanImportCommands;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

using StoryPreparationResult = DeferredBuildingCache::StoryPreparationResult;

const std::string kSquareStory =
    R"([{"id":"S0","buildingId":"B","level":0,"height":3000,"heightOffset":0,"polygon":{"type":"polygon",)"
    R"("polylines":[{"type":"polyline","points":[[0,0,0],[4000,0,0],[4000,4000,0],[0,4000,0]]}]}}])";
const std::string kNoStories = "[]";
// A second story at 1e308 mm, and one 10 km high: numbers no building has.
const std::string kFarStory =
    R"([{"id":"S0","height":3000,"heightOffset":0},{"id":"S1","height":3000,"heightOffset":1e308}])";
const std::string kTallStory = R"([{"id":"S0","height":1e7,"heightOffset":0}])";
const std::string kFarStoryError = "stories[1].heightOffset: 1e+308 mm is outside \u00b11e+08 mm";
const std::string kTallStoryError = "stories[0].height: 1e+07 mm is outside \u00b11e+06 mm";
const std::string kNoUnits = "[]";
const std::string kNoTransitions = "[]";
const std::string kUnitsFile =
    R"({"value":[{"id":"U1","storyId":"S0","polygon":{"type":"polygon","polylines":[{"type":"polyline",)"
    R"("points":[[0,0,0],[4000,0,0],[4000,4000,0],[0,4000,0]]}]}}]})";
const std::string kProjectFile = R"({"spaceTypes":[]})";
// The code of a building of which nothing could be made, as the replies print it.
const std::string kNothingCode = std::to_string(static_cast<int>(APIERR_BADPARS));
const std::string kBadCast = "An error occurred while processing your request.";
const std::string kBadCastLine = "[ERROR] JSCommandWrapper: GS::Exception: Bad cast.";

// The line as the report window has it: the host's 8-bit text writes the plus-minus sign as one byte.
std::string ErrorLine(std::string text) {
    for (std::size_t at = text.find("\u00b1"); at != std::string::npos; at = text.find("\u00b1"))
        text.replace(at, std::string("\u00b1").size(), "\xB1");
    return "[ERROR] PlanImportCommands: " + text;
}

// The reader's error text for a stories text that is not JSON.
std::string StoriesReaderError(const std::string& stories) {
    TavroBuildingData ignored;
    GS::UniString error;
    // The expected text is fetched from the parser itself, so the tests check that the command
    // passes it on and do not fix its wording.
    PlanTemplateParser::ParseBuildingData(GS::UniString(stories.c_str()), {}, {}, {}, {}, ignored, error);
    return Utf8(error);
}

// Keeps a building of one story with the id in the cache.
void KeepBuilding(const char* storyId) {
    // Store moves the contents out of both locals, so nothing of them is needed afterwards. A
    // building kept earlier is replaced.
    TavroBuildingData building;
    building.stories.PushNew().id = storyId;
    StoryPreparationResult prepared;
    prepared.storiesCreated = 1;
    DeferredBuildingCache::Store(building, prepared);
}

// The story ids of the kept building ("(none)" when the cache is empty); empties the cache.
std::string TakeKeptStories() {
    TavroBuildingData building;
    StoryPreparationResult prepared;
    // Take returns false on an empty cache, which gives "(none)". A kept building without stories
    // would give an empty string instead, so the two can be told apart.
    if (!DeferredBuildingCache::Take(building, prepared))
        return "(none)";
    std::string ids;
    for (UIndex i = 0; i < building.stories.GetSize(); ++i)
        ids += (i ? "," : "") + Utf8(building.stories[i].id);
    return ids;
}

// Builds an array argument whose items may differ in type, such as a number or a nested array
// among texts, which a plain list of strings cannot express.
GS::Ref<JS::Base> PageItems(std::vector<GS::Ref<JS::Base>> items) {
    auto* array = new JS::Array();
    for (auto& item : items)
        array->AddItem(item);
    return GS::Ref<JS::Base>(array);
}

// One bad argument with the two traces its refusal must leave: the error in the reply for the page
// and the line in the report. The two texts often differ, so both are spelled out.
struct ArgumentCase {
    const char* name;
    GS::Ref<JS::Base> argument;
    std::string reply;  // the error text
    std::string logged; // a report line written for it
};

} // namespace

// Fails when a command leaves a host block, a held host object or an undo-scope violation behind.
class BuildingImportCommandsTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // The count is taken after the base set-up, so blocks allocated there do not count as left
        // behind by the test.
        blocksAtStart = HostDriver::LiveMemoryBlocks();
    }
    void TearDown() override {
        // A command that forgets to free a host handle fails here even when its reply was right,
        // so the test helpers must free their own handles too.
        EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocksAtStart) << "memory blocks left allocated";
        EXPECT_EQ(HostDriver::BadFrees(), 0u);
        EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
        EXPECT_THAT(HostDriver::Violations(), IsEmpty());
        // The cache is reached through static functions and would carry a leftover building into
        // the next test.
        PlanImportCommands::InvalidateCaches();
        CommandTest::TearDown();
    }

    // The report lines written since the given count of lines.
    static std::vector<std::string> LinesSince(std::size_t count) {
        // The count is capped at the number of lines, since erasing past the end would be
        // undefined. With 8 lines and a count of 5 the last 3 remain; with a count above 8 the
        // result is empty.
        std::vector<std::string> lines = ReportTexts();
        lines.erase(lines.begin(),
                    lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size())));
        return lines;
    }

    // Every case answers its error, writes its line, makes nothing and leaves the kept building.
    static void ExpectRefusals(JSCommandHandler handler, const std::vector<ArgumentCase>& cases) {
        for (const ArgumentCase& c : cases) {
            KeepBuilding("KEPT");
            const std::size_t linesBefore = ReportTexts().size();
            const int storyChanges = HostDriver::CallCount("ACAPI_ProjectSetting_ChangeStorySettings");
            EXPECT_EQ(RunCommand(handler, c.argument), ErrorReply(c.reply)) << c.name;
            EXPECT_EQ(HostDriver::CallCount("ACAPI_ProjectSetting_ChangeStorySettings"), storyChanges) << c.name;
            EXPECT_THAT(LinesSince(linesBefore), Contains(c.logged)) << c.name;
            EXPECT_EQ(HostDriver::ElementCount(), 0u) << c.name;
            EXPECT_THAT(HostDriver::UndoSteps(), IsEmpty()) << c.name;
            EXPECT_EQ(TakeKeptStories(), "KEPT") << c.name;
        }
    }

private:
    std::size_t blocksAtStart = 0;
};

namespace {

TEST_F(BuildingImportCommandsTest, VariantDataRefusesBadArgumentsAndKeepsTheKeptBuilding) {
    const std::string wrongCount = "Invalid parameters: Expected array with 3 or 5 elements";
    const std::string wrongCountLine = ErrorLine("Expected array with 3 or 5 elements");
    const std::string emptyText = "Invalid JSON strings: Stories, units, and transitions must be non-empty";
    const std::string emptyTextLine = ErrorLine("First three arguments must be non-empty strings");
    const std::string readerError = StoriesReaderError("nope");
    const std::vector<ArgumentCase> cases = {
        {"absent", GS::Ref<JS::Base>(), "Expected array parameter", ErrorLine("Expected array parameter")},
        {"two items", PageStrings({kSquareStory, kNoUnits}), wrongCount, wrongCountLine},
        {"four items", PageStrings({kSquareStory, kNoUnits, kNoTransitions, "[]"}), wrongCount,
         wrongCountLine},
        {"six items", PageStrings({kSquareStory, kNoUnits, kNoTransitions, "[]", "[]", "[]"}), wrongCount,
         wrongCountLine},
        {"empty transitions", PageStrings({kSquareStory, kNoUnits, ""}), emptyText, emptyTextLine},
        {"number as stories",
         PageItems({GS::Ref<JS::Base>(new JS::Value(3)), PageText(kNoUnits), PageText(kNoTransitions)}),
         emptyText, emptyTextLine},
        {"a string, not an array", PageText(kSquareStory), kBadCast, kBadCastLine},
        {"an object item", PageItems({PageText(kSquareStory), PageText(kNoUnits), PageItems({})}), kBadCast,
         kBadCastLine},
        {"stories not JSON", PageStrings({"nope", kNoUnits, kNoTransitions}), "Parse error: " + readerError,
         ErrorLine("Error parsing building data: " + readerError)},
        {"no stories to prepare", PageStrings({kNoStories, kNoUnits, kNoTransitions}),
         "Error preparing stories: " + kNothingCode, ErrorLine("Error preparing stories: " + kNothingCode)},
        {"a story far away", PageStrings({kFarStory, kNoUnits, kNoTransitions}), "Parse error: " + kFarStoryError,
         ErrorLine("Error parsing building data: " + kFarStoryError)},
        {"a story 10 km high", PageStrings({kTallStory, kNoUnits, kNoTransitions}),
         "Parse error: " + kTallStoryError, ErrorLine("Error parsing building data: " + kTallStoryError)},
    };
    ExpectRefusals(PlanImportCommands::ImportBuildingFromVariantData, cases);
}

TEST_F(BuildingImportCommandsTest, VariantDataTellsOfFurnitureOnlyWhenATextIsGiven) {
    // The line is looked for among the lines of one run at a time, because the report keeps
    // growing over the cases and a line from an earlier case would otherwise count as a match.
    const std::string line = "[INFO] PlanImportCommands: Furniture data provided - will import furniture";
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        bool told;
    };
    const Case cases[] = {
        {"three items", {kNoStories, kNoUnits, kNoTransitions}, false},
        {"five, last two empty", {kNoStories, kNoUnits, kNoTransitions, "", ""}, false},
        {"furniture only", {kNoStories, kNoUnits, kNoTransitions, "[]", ""}, true},
        {"templates only", {kNoStories, kNoUnits, kNoTransitions, "", "[]"}, true},
    };
    for (const Case& c : cases) {
        const std::size_t linesBefore = ReportTexts().size();
        // The reply is ignored: with no stories to prepare, each run ends in an error. The
        // furniture line has to be written before that point, so the cases need neither a model
        // nor real furniture.
        RunCommand(PlanImportCommands::ImportBuildingFromVariantData, PageStrings(c.texts));
        // Matches turns the matcher into a yes or no, so a single comparison covers both the cases
        // that expect the line and those that must not have it. The text "[]" counts as given, an
        // empty text does not.
        EXPECT_EQ(::testing::Matches(Contains(line))(LinesSince(linesBefore)), c.told) << c.name;
    }
}

TEST_F(BuildingImportCommandsTest, ZonesRefuseBadArgumentsAndKeepTheKeptBuilding) {
    const std::string badFormat = "Invalid format: Expected {files: [{name, content}, ...]}";
    const std::string badFormatLine = ErrorLine("Expected format: {files: [{name, content}, ...]}");
    const std::string noZones = "At least one of spaces.json or units.json must be provided";
    const std::vector<ArgumentCase> cases = {
        {"empty", PageText(""), "Invalid parameters: Expected JSON string",
         ErrorLine("Expected non-empty JSON parameter")},
        {"absent", GS::Ref<JS::Base>(), "Invalid parameters: Expected JSON string",
         ErrorLine("Expected non-empty JSON parameter")},
        {"not JSON", PageText("{files"), "JSON parse error: Missing a name for object member.",
         ErrorLine("JSON parse error: Missing a name for object member.")},
        {"array root", PageText(R"([{"files":[]}])"), badFormat, badFormatLine},
        {"number root", PageText(" 42 "), badFormat, badFormatLine},
        {"string root", PageText(R"("files")"), badFormat, badFormatLine},
        {"null root", PageText("null"), badFormat, badFormatLine},
        {"no value", PageText("files"), "JSON parse error: Invalid value.",
         ErrorLine("JSON parse error: Invalid value.")},
        {"two values", PageText("42 {}"),
         "JSON parse error: The document root must not be followed by other values.",
         ErrorLine("JSON parse error: The document root must not be followed by other values.")},
        {"no files", PageText(R"({"file":[]})"), badFormat, badFormatLine},
        {"files not an array", PageText(R"({"files":{}})"), badFormat, badFormatLine},
        {"an array argument", PageStrings({ZonesArgument({{"units.json", kUnitsFile}})}), kBadCast,
         kBadCastLine},
        {"no usable file",
         PageText(ZonesArgument({{"project.json", kProjectFile}, {"stories.json", kSquareStory}})), noZones,
         ErrorLine("Neither spaces.json nor units.json found in files array")},
        {"spaces without project",
         PageText(ZonesArgument({{"spaces.json", "[]"}, {"units.json", kUnitsFile}})),
         "project.json required when spaces.json is provided",
         ErrorLine("project.json required when importing spaces")},
        {"spaces not JSON",
         PageText(ZonesArgument({{"spaces.json", "{nope"}, {"project.json", kProjectFile}})),
         "Parse error: Failed to parse spaces.json: Missing a name for object member.",
         ErrorLine(
             "Error parsing space data: Failed to parse spaces.json: Missing a name for object member.")},
        {"a zone far away",
         PageText(ZonesArgument({{"units.json", R"([{"id":"U1","storyId":"S0","polygon":{"type":"polygon",)"
                                                R"("polylines":[{"type":"polyline","points":[[0,0,0],)"
                                                R"([2e300,0,0],[0,4000,0]]}]}}])"}})),
         "Parse error: spaces[0].labelPosition.x: 6.66667e+299 mm is outside \u00b11e+08 mm",
         ErrorLine("Error parsing space data: spaces[0].labelPosition.x: 6.66667e+299 mm is outside \u00b11e+08 mm")},
    };
    ExpectRefusals(PlanImportCommands::ImportZonesFromSpaces, cases);
}

TEST_F(BuildingImportCommandsTest, CompleteRefusesBadArgumentsAndNeverTouchesTheKeptBuilding) {
    const std::string badFormat = "Invalid format: Expected {building: [...], zones?: {files: [...]}}";
    const std::string badFormatLine = "[ERROR] API: " + badFormat; // no line of its own
    const std::string wrongCount =
        "building array must have 3 or 5 elements: [stories, units, transitions, furniture?, templates?]";
    const std::string emptyText =
        "First three building elements (stories, units, transitions) must be non-empty strings";
    const std::vector<std::pair<std::string, std::string>> badSpaces = {{"spaces.json", "{nope"},
                                                                        {"project.json", kProjectFile}};
    const std::vector<std::pair<std::string, std::string>> unitsOnly = {{"units.json", kUnitsFile}};
    const std::vector<std::pair<std::string, std::string>> projectOnly = {{"project.json", kProjectFile}};
    const std::string noStories = "Error preparing stories: " + kNothingCode;
    const std::vector<ArgumentCase> cases = {
        {"empty", PageText(""), "Invalid parameters: Expected JSON string",
         ErrorLine("ImportBuildingComplete: Expected non-empty JSON parameter")},
        {"not JSON", PageText(R"({"building":[})"), "JSON parse error: Invalid value.",
         ErrorLine("JSON parse error: Invalid value.")},
        {"no building", PageText(R"({"zones":{"files":[]}})"), badFormat, badFormatLine},
        {"number root", PageText("42"), badFormat, badFormatLine},
        {"boolean root", PageText("true"), badFormat, badFormatLine},
        {"no value", PageText("building"), "JSON parse error: Invalid value.",
         ErrorLine("JSON parse error: Invalid value.")},
        {"building not an array", PageText(R"({"building":"[]"})"), badFormat, badFormatLine},
        {"an array argument", PageStrings({kSquareStory}), kBadCast, kBadCastLine},
        {"four building items", PageText(CompleteArgument({kSquareStory, kNoUnits, kNoTransitions, "[]"})),
         "Parse error: " + wrongCount, ErrorLine("Error parsing building data: " + wrongCount)},
        {"number as transitions", PageText(R"({"building":["[]","[]",3]})"), "Parse error: " + emptyText,
         ErrorLine("Error parsing building data: " + emptyText)},
        {"zone file not JSON",
         PageText(CompleteArgument({kSquareStory, kNoUnits, kNoTransitions}, &badSpaces)),
         "Zone parse error: Failed to parse spaces.json: Missing a name for object member.",
         ErrorLine(
             "Error parsing space data: Failed to parse spaces.json: Missing a name for object member.")},
        {"no usable zone file",
         PageText(CompleteArgument({kSquareStory, kNoUnits, kNoTransitions}, &projectOnly)),
         "At least one of spaces.json or units.json must be provided",
         ErrorLine("Neither spaces.json nor units.json found in files array")},
        {"no stories to prepare",
         PageText(CompleteArgument({kNoStories, kNoUnits, kNoTransitions}, &unitsOnly)), noStories,
         ErrorLine(noStories)},
        {"a story far away", PageText(CompleteArgument({kFarStory, kNoUnits, kNoTransitions}, &unitsOnly)),
         "Parse error: " + kFarStoryError, ErrorLine("Error parsing building data: " + kFarStoryError)},
    };
    ExpectRefusals(PlanImportCommands::ImportBuildingComplete, cases);
}

TEST_F(BuildingImportCommandsTest, CompleteIgnoresZonesOfAnotherShape) {
    // The four values are a bare array, an object without files, files that are no array, and a
    // string. They are treated as if no zones were given, in contrast to a files array without a
    // usable file, which is refused.
    for (const char* zones : {R"([])", R"({})", R"({"files":{}})", R"("units.json")"}) {
        const std::string argument = R"({"building":["[]","[]","[]"],"zones":)" + std::string(zones) + "}";
        const std::size_t linesBefore = ReportTexts().size();
        EXPECT_EQ(RunCommand(PlanImportCommands::ImportBuildingComplete, PageText(argument)),
                  ErrorReply("Error preparing stories: " + kNothingCode))
            << zones;
        // The empty building ends the run at the stories, and until then no line may mention a
        // zone. The search is case-sensitive, so it finds the lower-case word alone.
        for (const std::string& line : LinesSince(linesBefore))
            EXPECT_EQ(line.find("zone"), std::string::npos) << zones << ": " << line;
    }
}

TEST_F(BuildingImportCommandsTest, TheCacheHoldsOneBuildingMovedInAndOut) {
    // Empties whatever the cache may hold, so that the next line tests an empty cache for certain.
    TakeKeptStories();
    EXPECT_EQ(TakeKeptStories(), "(none)");

    TavroBuildingData first;
    first.stories.PushNew().id = "A";
    first.units.PushNew().id = "U";
    StoryPreparationResult firstStories;
    // Gives the first building a unit and a floor entry that the second one lacks. If Store merged
    // instead of replacing, they would turn up in what Take returns further down.
    firstStories.elevationToFloor.Add(0.0, 0);
    DeferredBuildingCache::Store(first, firstStories);
    // Store takes its arguments by moving them, so a caller must not go on using the building or
    // the prepared stories after the call.
    EXPECT_TRUE(first.stories.IsEmpty());
    EXPECT_TRUE(first.units.IsEmpty());
    EXPECT_TRUE(firstStories.elevationToFloor.IsEmpty());

    KeepBuilding("B"); // replaces A
    TavroBuildingData taken;
    StoryPreparationResult takenStories;
    ASSERT_TRUE(DeferredBuildingCache::Take(taken, takenStories));
    ASSERT_EQ(taken.stories.GetSize(), 1u);
    EXPECT_EQ(Utf8(taken.stories[0].id), "B");
    EXPECT_TRUE(taken.units.IsEmpty());
    EXPECT_EQ(takenStories.storiesCreated, 1);
    EXPECT_TRUE(takenStories.elevationToFloor.IsEmpty());
    EXPECT_EQ(TakeKeptStories(), "(none)");

    // A cache emptied by Take works as a new one.
    KeepBuilding("C");
    EXPECT_EQ(TakeKeptStories(), "C");
}

TEST_F(BuildingImportCommandsTest, ProjectEventsAndTheResetEmptyTheCache) {
    struct Case {
        const char* name;
        std::function<void()> reset;
    };
    // A building prepared for one project must not be created in another, so both the new and the
    // opened project have to drop it, just as the explicit reset does.
    const Case cases[] = {
        {"reset", [] { PlanImportCommands::InvalidateCaches(); }},
        {"new project", [] { HostDriver::FireProjectEvent(APINotify_New); }},
        {"opened project", [] { HostDriver::FireProjectEvent(APINotify_Open); }},
    };
    for (const Case& c : cases) {
        KeepBuilding("KEPT");
        c.reset();
        EXPECT_EQ(TakeKeptStories(), "(none)") << c.name;
    }
}

TEST_F(BuildingImportCommandsTest, ZonesTakeTheKeptBuildingOnceEvenWhenItsCreationFails) {
    // A kept building without a slab, wall or door to make fails to build, and is gone.
    KeepBuilding("EMPTY");
    const std::string argument = ZonesArgument({{"units.json", kUnitsFile}});
    // The building's failure also stops the zones. Since the cache was emptied before the attempt,
    // sending the same request again does not repeat the failure but imports the zones alone.
    const std::string failed =
        "Deferred building creation failed: " + kNothingCode + ". Zone import aborted.";
    EXPECT_EQ(RunCommand(PlanImportCommands::ImportZonesFromSpaces, PageText(argument)), ErrorReply(failed));
    EXPECT_TRUE(Logged(ErrorLine(failed)));
    EXPECT_EQ(TakeKeptStories(), "(none)");
    // The next zone import finds no building: only "Import Tavro Zones" is asked for.
    HostDriver::FailCallsFor("ACAPI_CallUndoableCommand", "Import Tavro Zones", APIERR_GENERAL);
    // Counted after the first run, whose building attempt may have left steps of its own. The
    // refused zone command must add none.
    const std::size_t stepsBefore = HostDriver::UndoSteps().size();
    const std::string refused = "Error creating zones: " + std::to_string(static_cast<int>(APIERR_GENERAL));
    EXPECT_EQ(RunCommand(PlanImportCommands::ImportZonesFromSpaces, PageText(argument)), ErrorReply(refused));
    EXPECT_TRUE(Logged(ErrorLine(refused)));
    EXPECT_EQ(HostDriver::UndoSteps().size(), stepsBefore);
    // Two zone imports ran but this line appears once, which shows that the second did not try to
    // create a building.
    EXPECT_THAT(LinesWith("Creating deferred building elements"), ::testing::SizeIs(1));
}

// Stories at 0 m and 3 m, for zones to land on.
const std::string kTwoStoryProject =
    R"({"stories":{"list":[{"level":0,"name":"Ground"},{"level":3,"name":"First","height":3}],"active":0,)"
    R"("skipNullFloor":false},"elements":[]})";

// Every zone of the model, in creation order.
std::vector<API_Element> Zones() {
    GS::Array<API_Guid> guids;
    ACAPI_Element_GetElemList(API_ElemType{API_ZoneID, 0}, &guids);
    std::vector<API_Element> zones;
    for (const API_Guid& guid : guids) {
        // The reference stays good until the next emplace_back, which may move the elements, so it
        // must not be kept beyond this round. The guid has to be set before ACAPI_Element_Get,
        // which uses it to find the element.
        API_Element& zone = zones.emplace_back();
        zone.header.guid = guid;
        ACAPI_Element_Get(&zone);
    }
    return zones;
}

std::string ZoneName(const API_Element& zone) {
    return Utf8(GS::UniString(zone.zone.roomName));
}

// The floor of every zone, in creation order.
std::vector<short> ZoneFloors() {
    std::vector<short> floors;
    for (const API_Element& zone : Zones())
        floors.push_back(zone.header.floorInd);
    return floors;
}

// The levels (mm) of the stories, lowest first.
std::string StoryLevels() {
    // The story settings come with a handle that the caller has to free. Without the BMKillHandle
    // below, TearDown would report a block left allocated.
    API_StoryInfo info = {};
    ACAPI_ProjectSetting_GetStorySettings(&info);
    std::string levels;
    // Story numbers may start below zero while the data starts at entry 0, hence the index i -
    // firstStory: with a first story of -1, story 0 is entry 1. Levels are in metres, so 3.0 is
    // printed as 3000, rounded to hide floating-point noise.
    for (short i = info.firstStory; i <= info.lastStory; ++i)
        levels += (levels.empty() ? "" : ",") +
                  std::to_string(std::lround((*info.data)[i - info.firstStory].level * 1000));
    BMKillHandle(reinterpret_cast<GSHandle*>(&info.data));
    return levels;
}

TEST_F(BuildingImportCommandsTest, VariantDataPreparesTheStoriesAndReplacesTheKeptBuilding) {
    // Built with the wrapper's own function, so the whole reply is compared and not just the
    // message in it.
    const std::string stored = ReplyText(JSCommandWrapper::CreateSuccessResponse(
        "Building data prepared. Stories created. Elements will be created with zone import."));
    const std::string firstStories =
        R"([{"id":"A0","level":0,"heightOffset":0},{"id":"A1","level":1,"heightOffset":3000}])";
    // The first call changes the stories of the project at once, while slabs and the like wait in
    // the cache. That is why the story levels are already there but no undo step is.
    EXPECT_EQ(RunCommand(PlanImportCommands::ImportBuildingFromVariantData,
                         PageStrings({firstStories, kNoUnits, kNoTransitions})),
              stored);
    EXPECT_TRUE(
        Logged("[INFO] PlanImportCommands: Building data stored for deferred creation (2 stories, 0 units)"));
    const std::string levelsAfterFirst = StoryLevels();
    EXPECT_EQ(levelsAfterFirst, "0,3000"); // mm

    const std::string secondStories = R"([{"id":"B0","level":0,"heightOffset":0}])";
    EXPECT_EQ(RunCommand(PlanImportCommands::ImportBuildingFromVariantData,
                         PageStrings({secondStories, kUnitsFile, kNoTransitions})),
              stored);
    // The ids of the first building, A0 and A1, are gone from the cache. It was never created, so
    // just the stories it prepared remain in the project.
    EXPECT_EQ(TakeKeptStories(), "B0");
    EXPECT_EQ(StoryLevels(), levelsAfterFirst); // the first one's stories stay
    EXPECT_THAT(HostDriver::UndoSteps(), IsEmpty());
}

TEST_F(BuildingImportCommandsTest, ZonesWithoutAKeptBuildingTakeTheirStoriesFromStoriesJson) {
    // The unit's story id carries level 1; stories.json, when it holds the story, puts it at 0 m.
    const std::string units =
        R"({"value":[{"id":"U1","storyId":"B1-1","polygon":{"type":"polygon","polylines":[{"type":"polyline",)"
        R"("points":[[0,0,0],[4000,0,0],[4000,4000,0],[0,4000,0]]}]}}]})";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        short floor;
    };
    // With the story at 0 mm in stories.json the unit lands on floor 0. In the other cases no
    // story is found and level 1 from the id "B1-1" puts it on floor 1. A broken stories.json is
    // passed over and the import succeeds, unlike a broken spaces.json, which is refused.
    const Case cases[] = {
        {"no stories.json: the story id's level", {{"units.json", units}}, 1},
        {"stories.json with the story",
         {{"units.json", units}, {"stories.json", R"([{"id":"B1-1","level":1,"heightOffset":0}])"}},
         0},
        {"stories.json without stories", {{"units.json", units}, {"stories.json", "[]"}}, 1},
        {"stories.json not JSON", {{"units.json", units}, {"stories.json", "{x"}}, 1},
    };
    for (const Case& c : cases) {
        // Opened anew for each case, so that the list of floors below holds the one zone of this
        // case.
        OpenProject(kTwoStoryProject);
        EXPECT_EQ(RunCommand(PlanImportCommands::ImportZonesFromSpaces, PageText(ZonesArgument(c.files))),
                  ReplyText(JSCommandWrapper::CreateSuccessResponse("Successfully created all 1 zones")))
            << c.name;
        EXPECT_THAT(ZoneFloors(), ::testing::ElementsAre(c.floor)) << c.name;
        ASSERT_FALSE(HostDriver::UndoSteps().empty());
        EXPECT_EQ(HostDriver::UndoSteps().back().name, "Import Tavro Zones") << c.name;
    }
}

// A building of two square stories at 0 and 3000 mm, and the zone files of one unit on the upper
// story; a stories.json that puts that story at 0 mm instead.
const std::string kTwoStories =
    R"([{"id":"B1-0","buildingId":"B1","level":0,"height":3000,"heightOffset":0,"polygon":{"type":"polygon",)"
    R"("polylines":[{"type":"polyline","points":[[0,0,0],[4000,0,0],[4000,4000,0],[0,4000,0]]}]}},)"
    R"({"id":"B1-1","buildingId":"B1","level":1,"height":3000,"heightOffset":3000,"polygon":{"type":"polygon",)"
    R"("polylines":[{"type":"polyline","points":[[0,0,0],[4000,0,0],[4000,4000,0],[0,4000,0]]}]}}])";
// The outline lies 500 mm inside the story's edges. Its story id belongs to the upper story, so
// the floor of the resulting zone tells which list of stories was used.
const std::string kUpperUnit =
    R"({"value":[{"id":"U1","storyId":"B1-1","polygon":{"type":"polygon","polylines":[{"type":"polyline",)"
    R"("points":[[500,500,0],[3500,500,0],[3500,3500,0],[500,3500,0]]}]}}]})";
const std::string kUpperStoryAtZero = R"([{"id":"B1-1","level":1,"heightOffset":0}])";
const std::vector<std::string> kTwoStoryBuilding = {kTwoStories, kNoUnits, kNoTransitions};

// The floors of the zones that are not a story's gross floor area, in creation order.
std::vector<short> UnitZoneFloors() {
    std::vector<short> floors;
    for (const API_Element& zone : Zones())
        if (ZoneName(zone).rfind("GFA", 0) != 0)
            floors.push_back(zone.header.floorInd);
    return floors;
}

// A new project, as the host opens one: its event empties the add-on's caches.
void NewProject() {
    // The event is fired as a separate step, and it is the event that clears the kept building. A
    // test that wants one kept must therefore store it after this call.
    HostDriver::NewProject();
    HostDriver::FireProjectEvent(APINotify_New);
}

// The message of a success reply; the whole reply otherwise.
std::string SuccessMessage(const std::string& reply) {
    rapidjson::Document doc;
    doc.Parse(reply.c_str());
    // The order matters, since each check allows the next: rapidjson may look up members only in
    // an object, and may read a value only where the member exists.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("success") || !doc["success"].GetBool())
        return "(not a success) " + reply;
    return doc["message"].GetString();
}

TEST_F(BuildingImportCommandsTest, TheKeptBuildingGivesTheZonesTheirStoriesAndLeadsTheMessage) {
    // This call stores the building, and the zone import that follows takes it, creates it and
    // then adds the zones. The final message therefore starts with the building's report and ends
    // with that of the zones.
    EXPECT_EQ(SuccessMessage(RunCommand(PlanImportCommands::ImportBuildingFromVariantData,
                                        PageStrings(kTwoStoryBuilding))),
              "Building data prepared. Stories created. Elements will be created with zone import.");
    const std::string reply = RunCommand(
        PlanImportCommands::ImportZonesFromSpaces,
        PageText(ZonesArgument({{"units.json", kUpperUnit}, {"stories.json", kUpperStoryAtZero}})));
    const std::string message = SuccessMessage(reply);
    EXPECT_EQ(message.rfind("Building Import Complete\n", 0), 0u) << message;
    EXPECT_THAT(message, ::testing::EndsWith("\nSuccessfully created all 1 zones")) << message;
    // The kept building has B1-1 at 3000 mm, which is floor 1, while the stories.json sent along
    // has it at 0, which would be floor 0. The kept building wins.
    EXPECT_THAT(UnitZoneFloors(), ::testing::ElementsAre(1)); // the kept building's story, not stories.json's
    // The order is that of creation, with the zones last. Walls and doors have their steps even
    // though this building has none to make.
    EXPECT_THAT(UndoStepNames(),
                ::testing::ElementsAre("Import Tavro Slabs", "Import Tavro Walls",
                                       "Import Tavro Doors & Furniture", "Import Tavro Zones"));
    EXPECT_EQ(TakeKeptStories(), "(none)");
}

TEST_F(BuildingImportCommandsTest, CompleteZonesTakeStoriesJsonElseTheBuildingsStories) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        short floor;
    };
    // The priority is the reverse of that for a kept building: here stories.json, when given,
    // overrules the stories of the building sent in the same call, and moves the unit from floor 1
    // to floor 0.
    const Case cases[] = {
        {"stories.json given", {{"units.json", kUpperUnit}, {"stories.json", kUpperStoryAtZero}}, 0},
        {"no stories.json", {{"units.json", kUpperUnit}}, 1},
    };
    for (const Case& c : cases) {
        NewProject();
        // Stored after the new project, whose event empties the cache. It must still be there
        // after the command, which shows that ImportBuildingComplete neither takes nor replaces
        // it.
        KeepBuilding("KEPT");
        const std::string message =
            SuccessMessage(RunCommand(PlanImportCommands::ImportBuildingComplete,
                                      PageText(CompleteArgument(kTwoStoryBuilding, &c.files))));
        EXPECT_EQ(message.rfind("Building Import Complete\n", 0), 0u) << c.name << ": " << message;
        EXPECT_THAT(message, ::testing::EndsWith("\nSuccessfully created all 1 zones")) << c.name;
        EXPECT_THAT(UnitZoneFloors(), ::testing::ElementsAre(c.floor)) << c.name;
        EXPECT_EQ(TakeKeptStories(), "KEPT") << c.name;
    }
    // Without zones the message is the building's alone, and no zone command runs.
    NewProject();
    const std::size_t steps = HostDriver::UndoSteps().size();
    const std::string message = SuccessMessage(RunCommand(PlanImportCommands::ImportBuildingComplete,
                                                          PageText(CompleteArgument(kTwoStoryBuilding))));
    EXPECT_EQ(message.rfind("Building Import Complete\n", 0), 0u) << message;
    EXPECT_THAT(message, ::testing::EndsWith("Doors: 0")) << message;
    // The three steps are slabs, walls, and doors with furniture. A fourth would mean that the
    // zone command ran without zones to import.
    EXPECT_EQ(HostDriver::UndoSteps().size(), steps + 3);
}

// A story the host would not move is told in the reply, and the zones still go to the floors
// the building's elements stand on, on both roads.
TEST_F(BuildingImportCommandsTest, AStoryLeftOffItsElevationIsToldAndZonesKeepToTheBuildingsFloors) {
    // Stories at 0, 3 and 6 m; the building's upper story lies at 6000 mm and so takes story 1,
    // whose move to 6 m is refused: story 1 stays at 3 m, story 2 is the one at 6 m.
    const std::string threeStories =
        R"({"stories":{"list":[{"level":0},{"level":3},{"level":6,"height":3}],"active":0},"elements":[]})";
    std::string stories = kTwoStories;
    stories.replace(stories.find(R"("heightOffset":3000)"), 19, R"("heightOffset":6000)");
    const std::vector<std::string> building = {stories, kNoUnits, kNoTransitions};
    const std::vector<std::pair<std::string, std::string>> files = {{"units.json", kUpperUnit}};
    const std::string note = "Stories not placed at their elevations: 1";
    for (const bool oneCall : {true, false}) {
        SCOPED_TRACE(oneCall ? "importBuildingComplete" : "importBuildingFromVariantData, then zones");
        OpenProject(threeStories);
        HostDriver::FireProjectEvent(APINotify_Open);
        Inject({{"ACAPI_ProjectSetting_ChangeStorySettings", nullptr, 1}});
        std::string message;
        if (oneCall) {
            message = SuccessMessage(RunCommand(PlanImportCommands::ImportBuildingComplete,
                                                PageText(CompleteArgument(building, &files))));
        } else {
            EXPECT_EQ(
                SuccessMessage(
                    RunCommand(PlanImportCommands::ImportBuildingFromVariantData, PageStrings(building))),
                "Building data prepared. Stories created. Elements will be created with zone import.\n" +
                    note);
            message = SuccessMessage(
                RunCommand(PlanImportCommands::ImportZonesFromSpaces, PageText(ZonesArgument(files))));
        }
        EXPECT_EQ(message.rfind("Building Import Complete\n", 0), 0u) << message;
        EXPECT_THAT(message,
                    ::testing::HasSubstr("Doors: 0\n\n" + note + "\nSuccessfully created all 1 zones"));
        std::vector<short> slabFloors;
        GS::Array<API_Guid> slabs;
        ACAPI_Element_GetElemList(API_ElemType{API_SlabID, 0}, &slabs);
        for (const API_Guid& guid : slabs) {
            API_Element slab = {};
            slab.header.guid = guid;
            ACAPI_Element_Get(&slab);
            slabFloors.push_back(slab.header.floorInd);
        }
        EXPECT_THAT(slabFloors, ::testing::ElementsAre(0, 1));
        EXPECT_THAT(UnitZoneFloors(), ::testing::ElementsAre(1));
    }
}

TEST_F(BuildingImportCommandsTest, ResultCodesOfTheBuildingAndZoneSteps) {
    const std::string general = std::to_string(static_cast<int>(APIERR_GENERAL));
    const std::vector<std::pair<std::string, std::string>> files = {{"units.json", kUpperUnit}};
    struct Case {
        const char* name;
        std::vector<Fault> faults;
        JSCommandHandler handler;
        std::string argument;
        std::string error;
        std::vector<std::string> steps; // the undo steps that kept elements
    };
    // The building has slabs and floor-area zones only; without a slab the zones go again.
    const std::vector<std::string> building = {"Import Tavro Slabs"};
    const Case cases[] = {
        {"complete, zones refused",
         {{"ACAPI_CallUndoableCommand", "Import Tavro Zones"}},
         PlanImportCommands::ImportBuildingComplete,
         CompleteArgument(kTwoStoryBuilding, &files),
         "Building created successfully but zone import failed: " + general,
         building},
        {"complete, nothing built",
         {{"ACAPI_Element_Create", nullptr, 1}, {"ACAPI_Element_Create", nullptr, 2}},
         PlanImportCommands::ImportBuildingComplete,
         CompleteArgument(kTwoStoryBuilding),
         "Error creating building elements: " + kNothingCode,
         {}},
        {"complete, stories refused",
         {{"ACAPI_ProjectSetting_GetStorySettings", nullptr, 1}},
         PlanImportCommands::ImportBuildingComplete,
         CompleteArgument(kTwoStoryBuilding),
         "Error preparing stories: " + general,
         {}},
        {"variant data, stories refused",
         {{"ACAPI_ProjectSetting_GetStorySettings", nullptr, 1}},
         PlanImportCommands::ImportBuildingFromVariantData,
         "",
         "Error preparing stories: " + general,
         {}},
    };
    for (const Case& c : cases) {
        NewProject();
        const std::size_t stepsBefore = HostDriver::UndoSteps().size();
        Inject(c.faults);
        const GS::Ref<JS::Base> argument =
            c.argument.empty() ? PageStrings(kTwoStoryBuilding) : PageText(c.argument);
        EXPECT_EQ(RunCommand(c.handler, argument), ErrorReply(c.error)) << c.name;
        EXPECT_TRUE(Logged(ErrorLine(c.error))) << c.name;
        // The steps whose elements the model still holds.
        std::vector<std::string> kept;
        const std::vector<HostDriver::UndoStep> steps = HostDriver::UndoSteps();
        std::set<std::string> deleted;
        for (std::size_t i = stepsBefore; i < steps.size(); ++i)
            if (!steps[i].rolledBack)
                deleted.insert(steps[i].deleted.begin(), steps[i].deleted.end());
        for (std::size_t i = stepsBefore; i < steps.size(); ++i)
            if (!steps[i].rolledBack && std::any_of(steps[i].created.begin(), steps[i].created.end(),
                                                    [&](const std::string& e) { return !deleted.count(e); }))
                kept.push_back(steps[i].name);
        EXPECT_EQ(kept, c.steps) << c.name;
        if (c.steps.empty()) {
            EXPECT_EQ(HostDriver::ElementCount(), 0u) << c.name;
        }
    }
}

TEST_F(BuildingImportCommandsTest, PageTextsBeyondOneCodePageArriveWhole) {
    // A unit id outside the host's 8-bit code page, with a ':' of its own.
    const std::string id = "Küche:2 厨房 ✓";
    const std::string units =
        R"({"value":[{"id":)" + Quoted(id) +
        R"(,"storyId":"S0","polygon":{"type":"polygon","polylines":[{"type":"polyline",)"
        R"("points":[[0,0,0],[4000,0,0],[4000,4000,0],[0,4000,0]]}]}}]})";
    EXPECT_EQ(SuccessMessage(RunCommand(PlanImportCommands::ImportZonesFromSpaces,
                                        PageText(ZonesArgument({{"units.json", units}})))),
              "Successfully created all 1 zones");
    const std::vector<API_Element> zones = Zones();
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(ZoneName(zones[0]), id);
}

} // namespace
