#include "ProjectFile/FileInput.hpp"
#include "ProjectFile/LibraryParts.hpp"
#include "ProjectFile/ProjectFile.hpp"
#include "TempFolder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Every file the host program reads goes through one reader: only a regular file below the cap,
// and a refusal names the file instead of ending the program.
class FileInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(folder.Path() / "part.gsm") << R"({"name":"Stool","kind":"object"})";
        ASSERT_EQ(::mkfifo((folder.Path() / "pipe").c_str(), 0600), 0);
        std::ofstream(folder.Path() / "huge.json").put('{');
        fs::resize_file(folder.Path() / "huge.json", ProjectFile::MaxFileBytes + 1); // sparse
    }
    TavroTest::TempFolder folder;
};

TEST_F(FileInputTest, RefusesWhatIsNotARegularFileBelowTheCap) {
    const std::string dir = folder.Path().string();
    const std::pair<std::string, std::string> cases[] = {
        {dir, "cannot read " + dir + ": not a regular file"},
        {"/dev/zero", "cannot read /dev/zero: not a regular file"},
        {dir + "/pipe", "cannot read " + dir + "/pipe: not a regular file"},
        {"/proc/self/mem", "cannot read /proc/self/mem: "}, // regular, but every read fails
        {dir + "/none.json", "cannot read " + dir + "/none.json: no such file"},
        {dir + "/huge.json", "cannot read " + dir + "/huge.json: larger than 256 MiB"},
    };
    for (const auto& [path, message] : cases) {
        std::string text = "kept", error;
        EXPECT_FALSE(ProjectFile::ReadFileText(path, &text, &error)) << path;
        EXPECT_THAT(error, HasSubstr(message)) << path;
        EXPECT_EQ(text, "kept") << path;
        Model::Project project;
        error.clear();
        EXPECT_FALSE(ProjectFile::ReadFile(path, &project, &error)) << path;
        EXPECT_THAT(error, HasSubstr(message)) << path;
        Model::LibraryPart part;
        error.clear();
        EXPECT_FALSE(ProjectFile::ReadLibraryPartFile(path, &part, &error)) << path;
        EXPECT_THAT(error, HasSubstr(message)) << path;
    }
}

TEST_F(FileInputTest, ReadsARegularFileWhole) {
    std::string text, error;
    ASSERT_TRUE(ProjectFile::ReadFileText((folder.Path() / "part.gsm").string(), &text, &error)) << error;
    EXPECT_EQ(text, R"({"name":"Stool","kind":"object"})");
    Model::LibraryPart part;
    ASSERT_TRUE(ProjectFile::ReadLibraryPartFile((folder.Path() / "part.gsm").string(), &part, &error)) << error;
    EXPECT_EQ(part.name, GS::UniString("Stool"));
}

} // namespace
