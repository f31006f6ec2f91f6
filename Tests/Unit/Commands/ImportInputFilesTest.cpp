/*
 * Checks the steps that prepare the input of a plan import: picking four texts out of a files
 * array, deciding whether the given combination suffices, reading the building array, and reading
 * stories for elevations. Each step is called directly with its own input, and its result, output
 * parameters and log lines are compared with a table. The host is not reset between the cases of a
 * table, so tests that check the log per case note the number of lines before the call and look
 * only at those added after it.
 */
#include "BuildingImportTestSupport.hpp"
#include "CommandTest.hpp"

#include <rapidjson/document.h>

namespace {

using namespace TavroTest;
using JSCommands::PlanImportCommands;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ImportInputFilesTest = CommandTest;

// Two stories, so that a list that was read differs from the empty default record by its count.
const std::string kStories =
    R"([{"id":"S0","level":0,"heightOffset":0},{"id":"S1","level":1,"heightOffset":3000}])";

// Uses EXPECT because the fatal ASSERT macros need a function returning void. A bad text therefore
// marks the test as failed, yet the document is still returned and the caller carries on.
rapidjson::Document Parsed(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    EXPECT_FALSE(doc.HasParseError()) << text;
    return doc;
}

// The tables fill this by position, so the order spaces, project, stories, units must stay as it
// is: {"", "", "", "u"} means units only, and {} means that nothing was taken.
struct FileTexts {
    std::string spaces, project, stories, units;
    bool operator==(const FileTexts&) const = default;
};
// Lets GoogleTest print the four texts when a comparison fails, instead of the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const FileTexts& t) {
    return out << "spaces=" << t.spaces << " project=" << t.project << " stories=" << t.stories
               << " units=" << t.units;
}

// The four texts start out empty, so a file that was not found shows as "", the same as a file
// with empty content.
FileTexts Extract(const std::string& files) {
    const rapidjson::Document doc = Parsed(files);
    GS::UniString spaces, project, stories, units;
    PlanImportCommands::ExtractFilesFromArray(doc, spaces, project, stories, units);
    return {Utf8(spaces), Utf8(project), Utf8(stories), Utf8(units)};
}

// A malformed item is passed over without ending the search: after spaces.json with an object as
// content, units.json is still taken. When a name occurs twice, the later content replaces the
// earlier.
TEST_F(ImportInputFilesTest, FilesAreTakenByTheirExactNameTheLastOneWinning) {
    struct Case {
        const char* name;
        std::string files;
        FileTexts texts;
    };
    const Case cases[] = {
        {"the four names",
         FilesArray(
             {{"spaces.json", "s"}, {"project.json", "p"}, {"stories.json", "t"}, {"units.json", "u"}}),
         {"s", "p", "t", "u"}},
        {"letter case matters", FilesArray({{"Spaces.json", "s"}, {"UNITS.JSON", "u"}}), {}},
        {"other names", FilesArray({{"spaces", "s"}, {"notes.txt", "n"}}), {}},
        {"the last one wins",
         FilesArray({{"units.json", "first"}, {"units.json", "second"}}),
         {"", "", "", "second"}},
        {"content not a string",
         R"([{"name":"spaces.json","content":{"value":[]}},{"name":"units.json","content":"u"}])",
         {"", "", "", "u"}},
        {"name not a string", R"([{"name":1,"content":"s"}])", {}},
        {"members missing", R"([{"name":"spaces.json"},{"content":"s"}])", {}},
        {"items not objects", R"(["spaces.json",["units.json","u"],null])", {}},
        {"text beyond ASCII", FilesArray({{"units.json", "Küche – 1"}}), {"", "", "", "Küche – 1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extract(c.files), c.texts) << c.name;
}

// Only the log matters here, so the extracted texts are ignored. The lines follow the order of the
// array, and units.json is reported twice although only its second content is kept.
TEST_F(ImportInputFilesTest, EachStoriesAndUnitsFileIsToldOfInTheLog) {
    Extract(FilesArray({{"units.json", "a"}, {"stories.json", "t"}, {"units.json", "b"}}));
    EXPECT_THAT(
        LinesOf("PlanImportCommands"),
        ElementsAre("[INFO] PlanImportCommands: units.json provided - will import unit zones",
                    "[INFO] PlanImportCommands: stories.json provided - will use accurate elevation mapping",
                    "[INFO] PlanImportCommands: units.json provided - will import unit zones"));
}

// A null reply means that the import may go on; otherwise the reply is the error to hand back. The
// project text is both input and output: with units alone an empty project becomes "{}", while a
// project that was given is left alone. With spaces but no project it stays empty and the error is
// returned, even if units are there.
TEST_F(ImportInputFilesTest, FilePresenceRules) {
    struct Case {
        const char* name;
        std::string spaces, project, units;
        std::string reply;        // empty when the rules hold
        std::string projectAfter; // the project text afterwards
        std::string line;         // the line written
    };
    const std::string noZones = "At least one of spaces.json or units.json must be provided";
    const std::string needsProject = "project.json required when spaces.json is provided";
    const Case cases[] = {
        {"nothing", "", "", "", noZones, "",
         "[ERROR] PlanImportCommands: Neither spaces.json nor units.json found in files array"},
        {"project only", "", "p", "", noZones, "p",
         "[ERROR] PlanImportCommands: Neither spaces.json nor units.json found in files array"},
        {"units only", "", "", "u", "", "{}",
         "[INFO] PlanImportCommands: Importing unit zones only (no spaces) - project.json not required"},
        {"units and project", "", "p", "u", "", "p", ""},
        {"spaces without project", "s", "", "u", needsProject, "",
         "[ERROR] PlanImportCommands: project.json required when importing spaces"},
        {"spaces and project", "s", "p", "", "", "p", ""},
    };
    for (const Case& c : cases) {
        // The log grows from case to case, so its length is noted before the call and that many
        // lines are cut off afterwards.
        const std::size_t linesBefore = LinesOf("PlanImportCommands").size();
        GS::UniString project(c.project.c_str());
        const GS::Ref<JS::Base> reply = PlanImportCommands::ValidateFilePresence(
            GS::UniString(c.spaces.c_str()), project, GS::UniString(c.units.c_str()));
        // Both sides become an empty text when the files are accepted, and ReplyText is called
        // only on a reply that exists.
        EXPECT_EQ(reply == nullptr ? "" : ReplyText(reply), c.reply.empty() ? "" : ErrorReply(c.reply))
            << c.name;
        EXPECT_EQ(Utf8(project), c.projectAfter) << c.name;
        std::vector<std::string> lines = LinesOf("PlanImportCommands");
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(linesBefore));
        if (c.line.empty())
            EXPECT_THAT(lines, IsEmpty()) << c.name;
        else
            EXPECT_THAT(lines, ElementsAre(c.line)) << c.name;
    }
}

// The last two of five items are optional in content as well as in presence, whereas the first
// three must be non-empty strings.
TEST_F(ImportInputFilesTest, TheBuildingArrayHasThreeOrFiveTexts) {
    const std::string wrongCount =
        "building array must have 3 or 5 elements: [stories, units, transitions, furniture?, templates?]";
    const std::string emptyText =
        "First three building elements (stories, units, transitions) must be non-empty strings";
    const std::string furniture = R"([{"id":"F1","templateId":"T1","position":{"x":0,"y":0,"z":0}}])";
    struct Case {
        const char* name;
        std::string building;
        std::string error; // empty when read
        unsigned stories;
    };
    // Four items are rejected although the first three are good, so furniture and templates come
    // as a pair. An object and null in their places are accepted. For "{x" the parser wants a
    // quoted name right after the brace, which puts the error at offset 1.
    const Case cases[] = {
        {"not an array", R"({"stories":"[]"})", wrongCount, 0},
        {"two items", R"(["[]","[]"])", wrongCount, 0},
        {"four items", R"(["[]","[]","[]","[]"])", wrongCount, 0},
        {"six items", R"(["[]","[]","[]","[]","[]","[]"])", wrongCount, 0},
        {"third a number", R"(["[]","[]",3])", emptyText, 0},
        {"first empty", R"(["","[]","[]"])", emptyText, 0},
        {"three texts", "[" + Quoted(kStories) + R"(,"[]","[]"])", "", 2},
        {"five texts", "[" + Quoted(kStories) + R"(,"[]","[]",)" + Quoted(furniture) + R"(,"[]"])", "", 2},
        {"five, furniture not a string", "[" + Quoted(kStories) + R"(,"[]","[]",{},null])", "", 2},
        {"stories not JSON", R"(["{x","[]","[]"])",
         "Stories JSON parse error: Missing a name for object member. at offset 1", 0},
    };
    for (const Case& c : cases) {
        const rapidjson::Document doc = Parsed(c.building);
        TavroBuildingData data;
        GS::UniString error;
        // The return value and the error text must agree: true goes with an empty error, false
        // with a message. The record is new for each case, so its story count comes from this call
        // alone.
        EXPECT_EQ(PlanImportCommands::ParseBuildingArray(doc, data, error), c.error.empty()) << c.name;
        EXPECT_EQ(Utf8(error), c.error) << c.name;
        EXPECT_EQ(data.stories.GetSize(), c.stories) << c.name;
    }
}

// Failing to get stories does not stop the import: the result is null and a warning names the
// fallback or its risk. A valid but empty list is treated the same way, since it offers no level
// to map to.
TEST_F(ImportInputFilesTest, StoriesForElevationsAreARecordOnlyWithAStory) {
    struct Case {
        const char* name;
        std::string stories;
        bool record;
        std::string line;
    };
    const Case cases[] = {
        {"not given", "", false,
         "[WARNING] PlanImportCommands: stories.json not provided - zone placement may be incorrect for "
         "multi-building projects"},
        {"not JSON", "{x", false,
         "[WARNING] PlanImportCommands: Failed to parse stories.json: Stories JSON parse error: Missing a "
         "name "
         "for object member. at offset 1 - using fallback mapping"},
        {"not a list", R"({"stories":[]})", false,
         "[WARNING] PlanImportCommands: Failed to parse stories.json: Stories JSON must be an array or an "
         "object with a 'value' array property - using fallback mapping"},
        {"an empty list", "[]", false,
         "[WARNING] PlanImportCommands: stories.json parsed but contains no stories - using fallback "
         "mapping"},
        {"two stories", kStories, true,
         "[INFO] PlanImportCommands: Parsed 2 stories from stories.json for elevation mapping"},
    };
    for (const Case& c : cases) {
        const std::size_t linesBefore = LinesOf("PlanImportCommands").size();
        TavroBuildingData record;
        const TavroBuildingData* result = PlanImportCommands::ParseStoriesForElevationMapping(
            GS::UniString(c.stories.c_str(), CC_UTF8), record);
        // On success the pointer is the address of the caller's own record, not of a new object,
        // so it is valid only as long as that record lives.
        EXPECT_EQ(result, c.record ? &record : nullptr) << c.name;
        std::vector<std::string> lines = LinesOf("PlanImportCommands");
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(linesBefore));
        EXPECT_THAT(lines, ElementsAre(c.line)) << c.name;
    }
}

} // namespace
