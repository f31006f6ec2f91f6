/*
 * Checks that AddOnFolder::Get returns the module's path up to and including its last separator,
 * and no folder when there is no separator, the path is too long or the module cannot be found.
 * The tests steer the Windows calls through HostDriver, by setting a module file name or making a
 * call fail. That state is shared, so the fixture resets it after each test.
 */
#include "Core/AddOnFolder.hpp"
#include "HostDriver.hpp"
#include "WindowsDriver.hpp"

#include <Windows.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

struct FolderCase {
    const char* name;
    std::string modulePath;
    // None where no folder may be reported.
    std::optional<std::string> folder;
};

void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.name;
}

class AddOnFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    void TearDown() override { HostDriver::ResetHost(); }
};

TEST_P(AddOnFolderTest, IsTheModuleFolderWithItsSeparator) {
    HostDriver::SetModuleFileName(GetParam().modulePath);
    EXPECT_EQ(AddOnFolder::Get(), GetParam().folder);
}

// 602 characters, more than the 260 of MAX_PATH, so a buffer fixed at that size would cut the
// path.
const std::string LongFolder = "/" + std::string(600, 'd') + "/";
// Beyond the 32767 characters a Windows path can have. The result must be none, since a shortened
// path would name another folder.
const std::string OverlongFolder = "/" + std::string(40000, 'd') + "/";

INSTANTIATE_TEST_SUITE_P(
    Paths, AddOnFolderTest,
    ::testing::Values(FolderCase{"Slash", "/opt/host/Add-Ons/Tavro.apx", std::string("/opt/host/Add-Ons/")},
                      FolderCase{"Backslash", "C:\\Program Files\\Host\\Add-Ons\\Tavro.apx",
                                 std::string("C:\\Program Files\\Host\\Add-Ons\\")},
                      FolderCase{"Mixed", "C:\\a/b\\Tavro.apx", std::string("C:\\a/b\\")},
                      FolderCase{"NoSeparator", "Tavro.apx", std::nullopt},
                      FolderCase{"LongerThanMaxPathIsReadWhole", LongFolder + "Tavro.apx", LongFolder},
                      FolderCase{"BeyondTheLongestPathIsNotCut", OverlongFolder + "Tavro.apx", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Not a parameterized test, so GetParam must not be called here.
TEST_F(AddOnFolderTest, IsTheFolderOfTheModuleThatHoldsTheCode) {
    // Linked into this test program, the add-on's code lies in the program file.
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();
    // The 1 added to the position keeps the slash.
    EXPECT_EQ(AddOnFolder::Get(), program.substr(0, program.rfind('/') + 1));
}

TEST_F(AddOnFolderTest, NoneWhenTheModuleCannotBeFound) {
    for (const char* call : {"GetModuleHandleExA", "GetModuleFileNameA"}) {
        HostDriver::FailNthCall(call, 1, static_cast<GSErrCode>(ERROR_MOD_NOT_FOUND));
        EXPECT_EQ(AddOnFolder::Get(), std::nullopt) << call;
    }
}

} // namespace
