#include "FileText.hpp"
#include "Fixtures.hpp"
#include "HostProgram.hpp"
#include "MeshProperties.hpp"
#include "ParsedJson.hpp"
#include "TempFolder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>

namespace {

using TavroTest::FileText;
using TavroTest::ParsedJson;
using TavroTest::PrintedResults;

// Every mesh of a context group, depth first.
void CollectMeshes(const rapidjson::Value& item, std::vector<MeshProperties::Mesh>& meshes) {
    // An item that is not a mesh must have an "items" array, which is searched in turn; an empty
    // one adds nothing.
    if (std::string(item["type"].GetString()) == "mesh") {
        meshes.push_back(MeshProperties::MeshOf(item));
        return;
    }
    for (const auto& inner : item["items"].GetArray())
        CollectMeshes(inner, meshes);
}

// The exports example runs in the host program: its answers are valid JSON, and every mesh of
// the selected solids is closed and turned outward.
TEST(ExportsExample, AnswersWithClosedOutwardMeshes) {
    const std::filesystem::path examples =
        std::filesystem::path(TAVRO_FIXTURES_DIR) / ".." / ".." / "examples";
    TavroTest::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "projects");
    std::filesystem::copy_file(examples / "projects" / "exports.json",
                               folder.Path() / "projects" / "exports.json");
    auto run = TavroTest::RunHostProgram(FileText(examples / "exports.json"), {}, folder.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, ::testing::Not(::testing::HasSubstr("violations: ")));

    std::vector<std::string> contexts = PrintedResults(run.output, "getContext");
    ASSERT_EQ(contexts.size(), 2u);
    rapidjson::Document text = ParsedJson(contexts[0]);
    ASSERT_TRUE(text.IsString());
    rapidjson::Document context = ParsedJson(text.GetString());
    std::vector<MeshProperties::Mesh> meshes;
    CollectMeshes(context["value"], meshes);
    EXPECT_EQ(meshes.size(), 6u) << "two morphs, the slab, an object, the group's object and slab";
    for (std::size_t i = 0; i < meshes.size(); ++i)
        MeshProperties::ExpectClosedOutward(meshes[i], "context mesh " + std::to_string(i));
    // The box morph M2 stands on the slab S1's corner: with the plane offset of (100, 200) m both
    // come out there, in the one frame of the document.
    auto lowest = [](const MeshProperties::Mesh& mesh) {
        std::pair<double, double> low{1e300, 1e300};
        for (const auto& v : mesh.vertices)
            low = {std::min(low.first, v.x), std::min(low.second, v.y)};
        return low;
    };
    EXPECT_EQ(lowest(meshes[1]), std::make_pair(100000.0, 200000.0)) << "the morph M2";
    EXPECT_EQ(lowest(meshes[2]), std::make_pair(100000.0, 200000.0)) << "the slab S1";
    EXPECT_FALSE(ParsedJson(ParsedJson(contexts[1]).GetString())["success"].GetBool());

    std::vector<std::string> masses = PrintedResults(run.output, "getBuildingMassAsJson");
    ASSERT_EQ(masses.size(), 2u);
    rapidjson::Document value = ParsedJson(masses[0]);
    ASSERT_EQ(value["value"].Size(), 2u);
    for (const auto& mesh : value["value"].GetArray())
        MeshProperties::ExpectClosedOutward(MeshProperties::MeshOf(mesh), "mass");
    EXPECT_EQ(ParsedJson(masses[1])["success"].GetInt(), 0);

    // The grid lines, centerlines and story walls of the second selection.
    for (const char* method : {"getGridlines", "getCenterlines"}) {
        std::vector<std::string> answers = PrintedResults(run.output, method);
        ASSERT_EQ(answers.size(), 1u) << method;
        EXPECT_STREQ(ParsedJson(answers[0])["type"].GetString(), "group") << method;
    }
    std::vector<std::string> storyWalls = PrintedResults(run.output, "getStoryWalls");
    ASSERT_EQ(storyWalls.size(), 1u);
    rapidjson::Document storyText = ParsedJson(storyWalls[0]);
    ASSERT_TRUE(storyText.IsString());
    EXPECT_TRUE(ParsedJson(storyText.GetString())["success"].GetBool());
}

} // namespace
