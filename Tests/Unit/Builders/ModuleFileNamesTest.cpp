/*
 * Checks how module ids become file names and how a path is later recognised as one of those
 * files. SafeName makes the text between the "tavro_module_" prefix and the extension; FileNames
 * builds the whole name and adds a suffix where different ids could end up with the same one.
 * IsModuleFile works the other way and needs both the folder and the file name to fit.
 */
#include "BuilderTest.hpp"

#include "Builders/ModuleFileNames.hpp"

namespace {

using namespace Tavro::Builders;

// The last two cases fix the length rule: the text is cut to 64 characters first and its end
// trimmed afterwards. 63 x's and " .yz" are cut to 63 x's and a space, and the space then goes;
// trimming first would leave it at the end.
TEST(ModuleFileNames, SafeNameReplacesReservedAndControlCharactersAndTrimsTheEnd) {
    const struct {
        GS::UniString id;
        GS::UniString safe;
    } cases[] = {
        {"plain-A1", "plain-A1"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {GS::UniString("tab\there\nnow"), "tab_here_now"},
        {"ends with dots. . ..", "ends with dots"},
        {GS::UniString(std::string(80, 'x').c_str()), GS::UniString(std::string(64, 'x').c_str())},
        {GS::UniString((std::string(63, 'x') + " .yz").c_str()), GS::UniString(std::string(63, 'x').c_str())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModuleFileNames::SafeName(c.id), c.safe) << c.id.ToCStr().Get();
}

TEST(ModuleFileNames, CollidingSafeNamesGetDistinctStableSuffixes) {
    const GS::Array<GS::UniString> ids = {"a/b", "a:b", "a_b", "A_B", "solo", "a/b"};
    const auto names = ModuleFileNames::FileNames(ids);
    // Six ids go in, but "a/b" is there twice and shares one entry.
    ASSERT_EQ(names.GetSize(), 5u);
    EXPECT_EQ(names.Get("solo"), "tavro_module_solo.mod");
    GS::HashTable<GS::UniString, bool> distinct;
    for (const char* id : {"a/b", "a:b", "a_b", "A_B"}) {
        const GS::UniString name = names.Get(id);
        EXPECT_TRUE(name.BeginsWith(GS::UniString("tavro_module_") + ModuleFileNames::SafeName(id) + "_"))
            << name.ToCStr().Get();
        // Compared in lower case, because a_b and A_B would be one file where the file system
        // ignores case.
        distinct.Add(name.ToLowerCase(), true);
    }
    EXPECT_EQ(distinct.GetSize(), 4u);
    // A made-safe id keeps its suffix alone too, so separate imports never share its file.
    EXPECT_EQ(ModuleFileNames::FileNames({"a/b"}).Get("a/b"), names.Get("a/b"));
    EXPECT_EQ(ModuleFileNames::FileNames({"a_b"}).Get("a_b"), "tavro_module_a_b.mod");
}

TEST(ModuleFileNames, OnlyModuleNamedFilesInAModuleFolderAreOurs) {
    const struct {
        const char* path;
        bool ours;
    } cases[] = {
        {"/p/Tower_TavroModules/tavro_module_A.mod", true},
        {"/tmp/Untitled-1_TavroModules/tavro_module_x_0a1b2c3d.mod", true},
        {"/p/Tower_TavroModules/plan.mod", false},               // a user's file in our folder
        {"/p/Tower_TavroModules/tavro_module_A.pln", false},     // not a module file
        {"/home/me/Designs/tavro_module_A.mod", false},          // a user's folder
        {"/p/TavroModules/tavro_module_A.mod", false},           // not a module folder name
        {"/p/_TavroModules/tavro_module_A.mod", false},          // no project stem
        {"/p/Tower_TavroModules/sub/tavro_module_A.mod", false}, // below the folder
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModuleFileNames::IsModuleFile(IO::Location(GS::UniString(c.path))), c.ours) << c.path;
}

} // namespace
