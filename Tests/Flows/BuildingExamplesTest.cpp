#include "BuildingSummary.hpp"
#include "FileText.hpp"
#include "Fixtures.hpp"
#include "HostProgram.hpp"
#include "ParsedJson.hpp"
#include "TempFolder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

using TavroTest::CreatedCount;
using TavroTest::ElementsByType;
using TavroTest::FileText;
using TavroTest::ParsedJson;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Two levels above the fixtures folder. The ".." parts stay in the path, so it resolves only while
// the fixtures folder itself exists.
const std::filesystem::path kExamples = std::filesystem::path(TAVRO_FIXTURES_DIR) / ".." / ".." / "examples";

// An example scenario as it runs from its folder, with its dumps and pictures written to `dumps`.
std::string ExampleScenario(const std::string& name, const std::filesystem::path& dumps) {
    rapidjson::Document doc = ParsedJson(FileText(kExamples / name));
    auto& allocator = doc.GetAllocator();
    // Puts the examples folder in front of a relative path; an absolute one would replace it, as
    // operator/ does. The joined string is a temporary, so SetString must get the allocator to
    // copy it; without the copy the document would point at freed memory.
    auto inExamples = [&](rapidjson::Value& file) {
        file.SetString((kExamples / file.GetString()).string().c_str(), allocator);
    };
    inExamples(doc["project"]);
    for (auto& step : doc["steps"].GetArray()) {
        if (step.HasMember("argFile"))
            inExamples(step["argFile"]);
        if (step.HasMember("argFiles"))
            for (auto& file : step["argFiles"].GetArray())
                inExamples(file);
        // Only these two kinds of step have their file moved. The folder part of the name is
        // dropped, so "out/a.svg" becomes a.svg directly in `dumps`, and two steps with the same
        // file name would write to the same place.
        const std::string kind = step["do"].GetString();
        if (kind == "dump" || kind == "svg")
            step["file"].SetString(
                (dumps / std::filesystem::path(step["file"].GetString()).filename()).string().c_str(),
                allocator);
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return buffer.GetString();
}

// The page's answer to a method, as the host program printed it: the reply envelope.
std::vector<std::string> Replies(const std::string& output, const std::string& method) {
    std::vector<std::string> replies;
    // A printed result is a JSON string whose text is itself JSON. Parsing here takes off the
    // outer layer only: "{\"success\":true}" in quotes becomes {"success":true}, which
    // SuccessMessage parses again.
    for (const std::string& result : TavroTest::PrintedResults(output, method))
        replies.push_back(ParsedJson(result).GetString());
    return replies;
}

// The reply's message; empty for an error reply.
std::string SuccessMessage(const std::string& reply) {
    rapidjson::Document doc = ParsedJson(reply);
    // Anything that is not an object also gives the empty text. An object must have a boolean
    // "success", and a "message" when that is true, because RapidJSON asserts on a missing member.
    return doc.IsObject() && doc["success"].GetBool() ? doc["message"].GetString() : "";
}

std::vector<std::string> UndoStepNames(const rapidjson::Document& dump) {
    std::vector<std::string> names;
    for (const auto& step : dump["undoSteps"].GetArray())
        names.push_back(step["name"].GetString());
    return names;
}

// The summary's counts are what the model holds, and nothing failed.
void ExpectSummaryMatchesModel(const std::string& message, const rapidjson::Document& dump) {
    // An empty answer means that summary and model agree; otherwise the text tells the difference.
    EXPECT_EQ(TavroTest::SummaryAgainstModel(message, dump), "") << message;
    // A summary of nothing would also agree with an empty model, so at least one zone has to be
    // reported.
    EXPECT_GT(TavroTest::CreatedZones(message), 0) << message;
    EXPECT_THAT(message, HasSubstr("Failed:\n  - Slabs: 0\n  - GFA Zones: 0\n  - Walls: 0\n  - Doors: 0"));
}

// The import's undo steps; units that share a plan template become one hotlinked module each.
const std::vector<std::string> kPhases = {"Import Tavro Slabs",          "Tavro: Prepare Module Elements",
                                          "Tavro: Clean Up Module Elements", "Import Tavro Unit Modules",
                                          "Import Tavro Walls",          "Import Tavro Doors & Furniture",
                                          "Import Tavro Zones"};

// Both ways of importing the fixture building make the same building on two stories, and each
// undo takes one phase away.
TEST(BuildingExamples, TwoCallsThenUndoPhaseByPhase) {
    TavroTest::TempFolder folder;
    auto run = TavroTest::RunHostProgram(ExampleScenario("building-two-calls.json", folder.Path()),
                                         {"--sandbox", (folder.Path() / "sandbox").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("violations: ")));
    EXPECT_THAT(
        Replies(run.output, "importBuildingFromVariantData"),
        ElementsAre(
            R"({"success":true,"message":"Building data prepared. Stories created. Elements will be created with zone import."})"));
    const std::vector<std::string> zones = Replies(run.output, "importZonesFromSpaces");
    ASSERT_EQ(zones.size(), 1u);
    const std::string message = SuccessMessage(zones[0]);
    EXPECT_EQ(message.rfind("Building Import Complete\n", 0), 0u) << zones[0];

    const rapidjson::Document full = ParsedJson(FileText(folder.Path() / "building-two-calls.dump.json"));
    EXPECT_EQ(UndoStepNames(full), kPhases);
    EXPECT_EQ(full["stories"]["list"].Size(), 2u);
    const std::string picture = FileText(folder.Path() / "building-two-calls.built.svg");
    EXPECT_THAT(picture, HasSubstr(R"(<g id="story-0")"));
    EXPECT_THAT(picture, HasSubstr(R"(<g id="story-1")"));
    ExpectSummaryMatchesModel(message, full);

    // What each undo leaves, by element type.
    using Counts = std::map<std::string, int>;
    Counts left = ElementsByType(full);
    EXPECT_GT(left["hotlink"], 0);
    const int gfaZones = CreatedCount(message, "GFA Zones");
    const std::pair<const char*, Counts> undone[] = {
        {"building-two-calls.no-zones.dump.json",
         {{"slab", left["slab"]},
          {"zone", gfaZones},
          {"wall", left["wall"]},
          {"door", left["door"]},
          {"object", left["object"]},
          {"hotlink", left["hotlink"]}}},
        {"building-two-calls.no-doors.dump.json",
         {{"slab", left["slab"]}, {"zone", gfaZones}, {"wall", left["wall"]}, {"hotlink", left["hotlink"]}}},
        {"building-two-calls.no-walls.dump.json",
         {{"slab", left["slab"]}, {"zone", gfaZones}, {"hotlink", left["hotlink"]}}},
        {"building-two-calls.no-modules.dump.json", {{"slab", left["slab"]}, {"zone", gfaZones}}},
        {"building-two-calls.no-slabs.dump.json", {}},
    };
    for (const auto& [file, counts] : undone) {
        const rapidjson::Document dump = ParsedJson(FileText(folder.Path() / file));
        Counts expected = counts; // a type of which the import made none is not in the dump
        std::erase_if(expected, [](const auto& entry) { return entry.second == 0; });
        EXPECT_EQ(ElementsByType(dump), expected) << file;
        EXPECT_EQ(dump["stories"]["list"].Size(), 2u) << file; // stories are not undone
    }
}

TEST(BuildingExamples, OneCallMakesTheSameBuilding) {
    TavroTest::TempFolder folder;
    const std::string sandbox = (folder.Path() / "sandbox").string();
    auto run = TavroTest::RunHostProgram(ExampleScenario("building-one-call.json", folder.Path()),
                                         {"--sandbox", sandbox});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // In the sandbox the project's folder exists: the units become hotlinked modules saved there.
    EXPECT_THAT(run.output, Not(HasSubstr("[ERROR]")));
    EXPECT_THAT(run.output, Not(HasSubstr("violations: ")));
    const std::vector<std::string> replies = Replies(run.output, "importBuildingComplete");
    ASSERT_EQ(replies.size(), 1u);
    const std::string message = SuccessMessage(replies[0]);
    const rapidjson::Document dump = ParsedJson(FileText(folder.Path() / "building-one-call.dump.json"));
    EXPECT_EQ(UndoStepNames(dump), kPhases);
    ExpectSummaryMatchesModel(message, dump);
    EXPECT_GT(ElementsByType(dump)["hotlink"], 0);
    ASSERT_TRUE(dump.HasMember("moduleFiles"));
    for (const auto& file : dump["moduleFiles"].GetArray())
        EXPECT_EQ(std::string(file.GetString()).rfind(sandbox + "/projects/Building_TavroModules/", 0), 0u);

    TavroTest::TempFolder twoCalls;
    auto two = TavroTest::RunHostProgram(ExampleScenario("building-two-calls.json", twoCalls.Path()),
                                         {"--sandbox", (twoCalls.Path() / "sandbox").string()});
    const std::vector<std::string> zones = Replies(two.output, "importZonesFromSpaces");
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(SuccessMessage(zones[0]), message);
    EXPECT_EQ(ElementsByType(ParsedJson(FileText(twoCalls.Path() / "building-two-calls.dump.json"))),
              ElementsByType(dump));
}

// The level (m) of each element's story, by element type, lowest first.
std::map<std::string, std::multiset<double>> StoryLevelsByType(const rapidjson::Document& dump) {
    const rapidjson::Value& stories = dump["stories"];
    const int first = stories.HasMember("first") ? stories["first"].GetInt() : 0;
    std::map<std::string, std::multiset<double>> levels;
    for (const auto& element : dump["elements"].GetArray()) {
        const int index = element["story"].GetInt() - first;
        levels[element["type"].GetString()].insert(
            stories["list"][static_cast<rapidjson::SizeType>(index)]["level"].GetDouble());
    }
    return levels;
}

// Skipping the null floor is only the host's numbering: the building stands on the same story
// levels as in a project that shows it, and only the inserted story's name counts from 1.
TEST(BuildingExamples, ANumberingFromOneChangesNoStoryLevel) {
    TavroTest::TempFolder folder;
    const std::string sandbox = (folder.Path() / "sandbox").string();
    auto shown =
        TavroTest::RunHostProgram(ExampleScenario("building-one-call.json", folder.Path()), {"--sandbox", sandbox});
    auto skipped = TavroTest::RunHostProgram(ExampleScenario("building-skip-null-floor.json", folder.Path()),
                                             {"--sandbox", sandbox});
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    ASSERT_EQ(skipped.exitCode, 0) << skipped.output;
    EXPECT_THAT(skipped.output, Not(HasSubstr("[ERROR]")));
    EXPECT_THAT(skipped.output, Not(HasSubstr("violations: ")));

    const rapidjson::Document reference = ParsedJson(FileText(folder.Path() / "building-one-call.dump.json"));
    const rapidjson::Document dump =
        ParsedJson(FileText(folder.Path() / "building-skip-null-floor.dump.json"));
    EXPECT_EQ(StoryLevelsByType(dump), StoryLevelsByType(reference));
    ASSERT_EQ(dump["stories"]["list"].Size(), 2u);
    EXPECT_STREQ(dump["stories"]["list"][1]["name"].GetString(), "Floor 2");

    const std::vector<std::string> replies = Replies(skipped.output, "importBuildingComplete");
    ASSERT_EQ(replies.size(), 1u);
    const std::string message = SuccessMessage(replies[0]);
    ExpectSummaryMatchesModel(message, dump);
    EXPECT_EQ(message, SuccessMessage(Replies(shown.output, "importBuildingComplete").at(0)));
}

// The example arguments carry the fixture texts as escaped copies: they must hold the same data.
TEST(BuildingExamples, ArgumentsHoldTheFixtureTexts) {
    const std::filesystem::path fixtures(TAVRO_FIXTURES_DIR);
    const rapidjson::Document complete = ParsedJson(FileText(kExamples / "building/complete-argument.json"));
    const rapidjson::Document zones = ParsedJson(FileText(kExamples / "building/zones-argument.json"));
    // The building texts carry no names in the argument, so the position alone ties a text to its
    // file. The zone files have names, which are checked as well.
    const char* buildingFiles[] = {"stories.json", "units.json", "transitions.json", "furniture.json",
                                   "furniture_templates.json"};
    const char* zoneFiles[] = {"spaces.json", "project.json", "stories.json", "units.json"};

    // A failed ASSERT returns from this lambda only, and the loops go on to the next file.
    auto expectFixture = [&](const rapidjson::Value& copy, const std::filesystem::path& fixture) {
        ASSERT_TRUE(copy.IsString()) << fixture;
        const rapidjson::Document copied = ParsedJson(copy.GetString());
        const rapidjson::Document original = ParsedJson(FileText(fixture));
        // Values are compared, not texts: spacing and the order of object members do not matter,
        // the order of array entries does.
        EXPECT_TRUE(static_cast<const rapidjson::Value&>(copied) == original) << fixture << " drifted";
    };
    const rapidjson::Value& building = complete["building"];
    ASSERT_EQ(building.Size(), std::size(buildingFiles));
    for (rapidjson::SizeType i = 0; i < building.Size(); ++i)
        expectFixture(building[i], fixtures / "building" / buildingFiles[i]);
    // The zone files appear twice, in the argument of the zone import and inside that of the
    // complete import, and both copies must match.
    for (const rapidjson::Value* files : {&zones["files"], &complete["zones"]["files"]}) {
        ASSERT_EQ(files->Size(), std::size(zoneFiles));
        for (rapidjson::SizeType i = 0; i < files->Size(); ++i) {
            EXPECT_STREQ((*files)[i]["name"].GetString(), zoneFiles[i]);
            expectFixture((*files)[i]["content"], fixtures / "zones" / zoneFiles[i]);
        }
    }
}

} // namespace
