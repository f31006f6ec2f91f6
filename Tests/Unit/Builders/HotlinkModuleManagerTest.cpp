#include "BuilderTest.hpp"

#include "Builders/HotlinkModuleManager.hpp"
#include "Builders/ModuleFileNames.hpp"

#include <filesystem>

namespace {

using namespace BuilderTests;
using Tavro::Builders::HotlinkModuleManager;
using HotlinkModules = BuilderTest;

GS::UniString PathOf(const IO::Location& location) {
    GS::UniString path;
    EXPECT_EQ(location.ToPath(&path), NoError);
    return path;
}

GS::UniString FolderOf(const IO::Location& file) {
    IO::Location folder(file);
    EXPECT_EQ(folder.DeleteLastLocalName(), NoError);
    return PathOf(folder);
}

TEST_F(HotlinkModules, HasPlanTemplatesOnlyForANonEmptyId) {
    TavroBuildingData building;
    EXPECT_FALSE(HotlinkModuleManager::HasPlanTemplates(building));
    building.units.PushNew().id = "u1";
    EXPECT_FALSE(HotlinkModuleManager::HasPlanTemplates(building));
    building.units.PushNew().planTemplateId = "T";
    EXPECT_TRUE(HotlinkModuleManager::HasPlanTemplates(building));
}

TEST_F(HotlinkModules, InstanceMatrixTakesThreeRowsWithPlanTranslationInMetres) {
    TavroTransform transform;
    transform.m = {0.0, -1.0, 0.0, 2500.0, 1.0, 0.0, 0.0, -1200.0, 0.0, 0.0, 1.0, 3000.0, 0.0, 0.0, 0.0, 1.0};
    const API_Tranmat tranmat = HotlinkModuleManager::InstanceTransformation(transform);
    const double expected[12] = {0.0, -1.0, 0.0, 2.5, 1.0, 0.0, 0.0, -1.2, 0.0, 0.0, 1.0, 0.0};
    for (int i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(tranmat.tmx[i], expected[i]) << i;
}

TEST_F(HotlinkModules, UnsavedProjectKeepsOneOwnSessionFolderUntilReset) {
    HotlinkModuleManager::ResetState();
    IO::Location a, b, c;
    ASSERT_EQ(HotlinkModuleManager::CreateModuleFilePath("A", a), NoError);
    ASSERT_EQ(HotlinkModuleManager::CreateModuleFilePath("a/b", b), NoError);
    EXPECT_EQ(FolderOf(a), FolderOf(b));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(FolderOf(a).Units())));
    EXPECT_TRUE(Tavro::Builders::ModuleFileNames::IsModuleFile(a));
    EXPECT_TRUE(Tavro::Builders::ModuleFileNames::IsModuleFile(b));
    EXPECT_TRUE(PathOf(a).EndsWith("/tavro_module_A.mod")) << PathOf(a).ToCStr().Get();

    HotlinkModuleManager::ResetState(); // another project
    ASSERT_EQ(HotlinkModuleManager::CreateModuleFilePath("A", c), NoError);
    EXPECT_NE(FolderOf(c), FolderOf(a));
    HotlinkModuleManager::ResetState();
}

} // namespace
