#include "FileText.hpp"
#include "Fixtures.hpp"
#include "HostProgram.hpp"
#include "ParsedJson.hpp"
#include "TempFolder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using TavroTest::FileText;
using ::testing::HasSubstr;
using ::testing::Not;

// How many elements of each type a dump holds.
std::map<std::string, int> ElementTypes(const std::filesystem::path& dump) {
    std::map<std::string, int> types;
    rapidjson::Document doc = TavroTest::ParsedJson(FileText(dump));
    for (const auto& element : doc["elements"].GetArray())
        ++types[element["type"].GetString()];
    return types;
}

// The plan-import example in the host program: Generate Plan in a room of the flat, the unit
// plan imported there, and one undo that takes all of it away again.
TEST(PlanImportExample, FillsTheRoomInOneUndoStep) {
    const std::filesystem::path examples =
        std::filesystem::path(TAVRO_FIXTURES_DIR) / ".." / ".." / "examples";
    TavroTest::TempFolder folder;
    const std::filesystem::path scenarios = folder.Path() / "examples";
    for (const char* file : {"projects/flat.json", "plans/unit-plan.json"}) {
        std::filesystem::create_directories((scenarios / file).parent_path());
        std::filesystem::copy_file(examples / file, scenarios / file);
    }
    std::filesystem::create_directories(folder.Path() / "build");
    auto run = TavroTest::RunHostProgram(FileText(examples / "plan-import.json"), {}, scenarios.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("violations: ")));
    EXPECT_THAT(run.output, Not(HasSubstr("leaks:")));
    EXPECT_THAT(run.output,
                HasSubstr(R"(Created:\\n  - Walls: 3\\n  - Zones: 4\\n  - Doors: 3\\n  - Furniture: 4\\n\\n)"
                          R"(Failed:\\n  - Walls: 0\\n  - Zones: 0\\n  - Doors: 0\\n  - Furniture: 0)"));

    const std::filesystem::path build = folder.Path() / "build";
    const std::map<std::string, int> flat = {{"door", 2}, {"slab", 1}, {"wall", 12}};
    std::map<std::string, int> filled = flat;
    filled["wall"] += 3;
    filled["door"] += 3;
    filled["zone"] = 4;
    filled["label"] = 3;
    filled["object"] = 4;
    EXPECT_EQ(ElementTypes(build / "plan-import.dump.json"), filled);
    EXPECT_EQ(ElementTypes(build / "plan-import.undone.dump.json"), flat);
    EXPECT_THAT(FileText(build / "plan-import.filled.svg"), HasSubstr("Living Room"));
}

} // namespace
