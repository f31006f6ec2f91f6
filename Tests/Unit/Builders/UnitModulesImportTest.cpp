#include "BuildingTest.hpp"
#include "ProjectText.hpp"
#include "TempFolder.hpp"

#include "Builders/HotlinkModuleManager.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace BuilderTests;
using Tavro::Builders::HotlinkedUnitSet;
using Tavro::Builders::HotlinkModuleManager;
using ::testing::ElementsAre;
using UnitModulesImport = BuilderTest;
namespace fs = std::filesystem;

// A unit on `storyId` placed at (x, 0) mm, with one unit wall along its local x axis.
TavroUnit Unit(const char* id, const char* storyId, const char* templateId, double x) {
    TavroUnit unit;
    unit.id = id;
    unit.storyId = storyId;
    unit.planTemplateId = templateId;
    // The vertices below carry x as well, so relative to its own origin each unit's wall runs from
    // 0 to 3000 mm.
    unit.globalTransform.m[3] = x;
    WallGuides& guides = unit.wallGuides;
    guides.vertices.Push(TavroPoint3D{x, 0.0, 0.0});
    guides.vertices.Push(TavroPoint3D{x + 3000.0, 0.0, 0.0});
    GS::Array<int>& edge = guides.edges.PushNew();
    edge.Push(0);
    edge.Push(1);
    WallGuide guide;
    guide.geometry.width = 200.0;
    // A guide is keyed by the index of its edge, written as text.
    guides.guides.Put("0", guide);
    return unit;
}

// Ten units on three templates over two stories, and one unit of its own (no template).
TavroBuildingData TenUnitsOnThreeTemplates() {
    TavroBuildingData building;
    building.stories.Push(Story("S0", 0, 0.0));
    building.stories.Push(Story("S1", 1, 3000.0));
    // The last two names differ just in a character that file names cannot hold on Windows, so
    // replacing it blindly would give both the same file.
    const char* templates[] = {"T-a", "T/b", "T:b"};
    for (int i = 0; i < 10; ++i) {
        const std::string id = "u" + std::to_string(i);
        // i % 3 puts u0, u3, u6 and u9 on the first template and three units on each of the
        // others. Both stories get units of each template.
        building.units.Push(Unit(id.c_str(), i < 5 ? "S0" : "S1", templates[i % 3], 10000.0 * i));
    }
    building.units.Push(Unit("own", "S0", "", -20000.0));
    return building;
}

std::vector<fs::path> ModuleFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    // Iterating a folder that does not exist would throw, so a missing one gives an empty list.
    // The order of the files is not defined.
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path());
    return files;
}

TEST_F(UnitModulesImport, SharedTemplatesArePlacedAsModulesAndASecondImportReplacesThem) {
    TavroTest::TempFolder folder;
    TavroTest::OpenTextOrFail(R"({"project": {"file": ")" + (folder.Path() / "Tower.pln").string() +
                              R"("}, "stories": {"list": [{"level": 0}, {"level": 3}]}})");
    HotlinkModuleManager::ResetState();
    const fs::path modules = folder.Path() / "Tower_TavroModules";
    const TavroBuildingData building = TenUnitsOnThreeTemplates();
    const StoryPreparation prepared = Prepared({{"S0", 0.0, 0}, {"S1", 3000.0, 1}});

    HotlinkedUnitSet placed;
    GS::UniString message;
    ASSERT_EQ(
        BuildingOrchestrator::CreateBuildingFromVariantData(building, message, &prepared, nullptr, &placed),
        NoError);
    EXPECT_THAT(UndoStepNames(), ElementsAre("Import Tavro Slabs", "Tavro: Prepare Module Elements",
                                             "Tavro: Clean Up Module Elements", "Import Tavro Unit Modules",
                                             "Import Tavro Walls", "Import Tavro Doors & Furniture"));
    EXPECT_EQ(ModuleFiles(modules).size(), 3u) << "\"T/b\" and \"T:b\" do not share a file";
    GS::Array<API_Guid> nodes;
    ASSERT_EQ(ACAPI_Hotlink_GetHotlinkNodes(nullptr, &nodes), NoError);
    EXPECT_EQ(nodes.GetSize(), 3u);
    EXPECT_EQ(ElementsOf(API_HotlinkID).GetSize(), 10u);
    EXPECT_EQ(placed.GetSize(), 10u);
    EXPECT_FALSE(placed.ContainsKey("own"));
    EXPECT_EQ(ElementsOf(API_WallID).GetSize(), 1u) << "only the wall of the unit of its own";

    // A user's file that a renamed copy of our node points at survives the next import.
    const fs::path users = folder.Path() / "mine" / "tavro_module_T-a.mod";
    fs::create_directories(users.parent_path());
    fs::copy_file(ModuleFiles(modules)[0], users);
    API_HotlinkNode node;
    node.type = APIHotlink_Module;
    node.sourceType = APIHotlink_LocalFile;
    node.sourceLocation = new IO::Location(GS::UniString(users.string().c_str(), CC_UTF8));
    const GS::UniString name("Tavro Unit mine");
    for (UIndex i = 0; i < name.GetLength(); ++i)
        node.name[i] = name[i];
    ASSERT_EQ(ACAPI_Hotlink_CreateHotlinkNode(&node), NoError);
    const std::vector<fs::path> firstFiles = ModuleFiles(modules);

    HotlinkModuleManager::ResetState(); // as after a reload: found again by the name prefix
    HotlinkedUnitSet again;
    ASSERT_EQ(
        BuildingOrchestrator::CreateBuildingFromVariantData(building, message, &prepared, nullptr, &again),
        NoError);
    ASSERT_EQ(ACAPI_Hotlink_GetHotlinkNodes(nullptr, &nodes), NoError);
    EXPECT_EQ(nodes.GetSize(), 3u) << "the first import's nodes and the renamed one are gone";
    EXPECT_EQ(ElementsOf(API_HotlinkID).GetSize(), 10u);
    EXPECT_EQ(ModuleFiles(modules).size(), 3u);
    EXPECT_TRUE(fs::exists(users));
    HotlinkModuleManager::ResetState();
}

// A building of modules only, whose slabs and walls the host refuses, is no building: the error
// leaves no element, node or module file of the import, and the removal is one undo step.
TEST_F(UnitModulesImport, ModulesOfAnUnbuiltBuildingAreRemovedWithIt) {
    TavroTest::TempFolder folder;
    TavroTest::OpenTextOrFail(R"({"project": {"file": ")" + (folder.Path() / "Tower.pln").string() +
                              R"("}, "stories": {"list": [{"level": 0}, {"level": 3}]}})");
    HotlinkModuleManager::ResetState();
    TavroBuildingData building = TenUnitsOnThreeTemplates();
    building.units.Pop(); // every unit is a module
    const StoryPreparation prepared = Prepared({{"S0", 0.0, 0}, {"S1", 3000.0, 1}});
    HostDriver::FailCallsFor("ACAPI_Element_Create", "slab", APIERR_GENERAL);
    HostDriver::FailCallsFor("ACAPI_CallUndoableCommand", "Import Tavro Walls", APIERR_REFUSEDCMD);

    HotlinkedUnitSet placed;
    GS::UniString message;
    ASSERT_EQ(
        BuildingOrchestrator::CreateBuildingFromVariantData(building, message, &prepared, nullptr, &placed),
        APIERR_BADPARS);
    EXPECT_EQ(HostDriver::ElementCount(), 0u);
    GS::Array<API_Guid> nodes;
    ASSERT_EQ(ACAPI_Hotlink_GetHotlinkNodes(nullptr, &nodes), NoError);
    EXPECT_EQ(nodes.GetSize(), 0u);
    EXPECT_THAT(ModuleFiles(folder.Path() / "Tower_TavroModules"), ::testing::IsEmpty());
    EXPECT_THAT(UndoStepNames(), ElementsAre("Import Tavro Slabs", "Tavro: Prepare Module Elements",
                                             "Tavro: Clean Up Module Elements", "Import Tavro Unit Modules",
                                             "Remove Unbuilt Tavro Building"))
        << "the wall step is refused; the nodes go in the removal step";
    HotlinkModuleManager::ResetState();
}

} // namespace
