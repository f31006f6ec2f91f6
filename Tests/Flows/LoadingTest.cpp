/*
 * Takes the add-on module through its whole life twice, from opening and registering to freeing
 * and unloading, and checks that the second round finds nothing left of the first.
 */
#include "Fixtures.hpp"
#include "HostTest.hpp"
#include "LoadedAddOn.hpp"

#include <dlfcn.h>

namespace {

using LoadingTest = TavroTest::HostTest;

// RTLD_NOLOAD yields a handle only if the module is already loaded. That handle counts as a
// reference, so without the dlclose this check would itself keep the module resident.
bool ModuleIsResident(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

TEST_F(LoadingTest, UnloadingRemovesTheModuleSoTheNextLoadStartsFresh) {
    const std::string path = TavroTest::AddOnPath();
    for (int round = 0; round < 2; ++round) {
        HostDriver::ResetHost();
        std::string error;
        auto addOn = HostDriver::LoadedAddOn::Open(path, &error);
        ASSERT_NE(addOn, nullptr) << error;
        EXPECT_TRUE(ModuleIsResident(path));
        EXPECT_EQ(addOn->CheckEnvironment(), APIAddon_Preload);
        ASSERT_EQ(addOn->RegisterInterface(), NoError);
        ASSERT_EQ(addOn->Initialize(), NoError);
        EXPECT_EQ(HostDriver::RunMenuCommand(32505, 1), NoError);
        EXPECT_EQ(addOn->FreeData(), NoError);
        addOn.reset();
        EXPECT_FALSE(ModuleIsResident(path)) << "round " << round;
    }
}

TEST(LoadingErrors, AFileThatIsNoAddOnIsRefused) {
    std::string error;
    EXPECT_EQ(HostDriver::LoadedAddOn::Open("/nonexistent/Tavro.apx", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
