/*
 * Tests the resource compiler at three levels: ParseGrc on text held in memory, ParseGrc and
 * LoadIconFiles on files that went through the real C preprocessor, and the finished tool run as a
 * separate process. Parsing fills a ResourceSet or throws a GrcError whose text starts with file
 * and line. Those positions come from the preprocessor's line markers where there are any. The
 * tests that need files work in a ScratchFolder.
 */
#include "GrcParser.hpp"
#include "IconFiles.hpp"
#include "TableWriter.hpp"

#include "FileText.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace ResourceCompiler;

namespace {

// The fixed name "input.grc" is what the expected error texts begin with.
ResourceSet Parse(const std::string& text) {
    ResourceSet set;
    ParseGrc(text, "input.grc", set);
    return set;
}

using TavroTest::FileText;

// Binary mode keeps the bytes exactly as given. The stream is a temporary, so the file is closed
// and complete when the function returns.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A folder of its own for each test, removed afterwards.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id make the folder unique, so tests running at the same
        // time don't disturb each other.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("tavro-rescomp-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // A run that was broken off may have left a folder with the same name, since process ids
        // are reused.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs a shell command line and returns its exit code.
    static int Run(const std::string& command) {
        // std::system returns a wait status, not the exit code itself. A command ended by a signal
        // has no exit code and gives -1, which none of the tests expect.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path folder;
};

} // namespace

TEST(ResourceCompiler, ReadsStringList) {
    const ResourceSet set = Parse("'STR#' 32000 \"Names\" {\n"
                                  "/* [  1] */ \"Tavro AddOn\"\n"
                                  "/* [  2] */ \"Quote \\\" and \\\\ and \xC3\xA9\"\n"
                                  "}\n");
    ASSERT_EQ(set.stringLists.size(), 1u);
    EXPECT_EQ(set.stringLists[0].id, 32000);
    EXPECT_EQ(set.stringLists[0].name, "Names");
    EXPECT_EQ(set.stringLists[0].items,
              (std::vector<std::string>{"Tavro AddOn", "Quote \" and \\ and \xC3\xA9"}));
}

// The first word after the id is the dialog type and the words after each bar are its flags. The
// four numbers are left, top, width and height.
TEST(ResourceCompiler, ReadsDialogWithItems) {
    const ResourceSet set = Parse("'GDLG' 32505 Palette | topCaption | close | grow 0 0 240 200 \"Tavro\" {\n"
                                  "  Button 20 20 200 25 LargePlain \"Generate Plan\"\n"
                                  "  LeftText 20 120 200 50 LargePlain \"\"\n"
                                  "  Browser 0 0 450 180\n"
                                  "}\n");
    ASSERT_EQ(set.dialogs.size(), 1u);
    const DialogResource& dialog = set.dialogs[0];
    EXPECT_EQ(dialog.id, 32505);
    EXPECT_EQ(dialog.type, "Palette");
    EXPECT_EQ(dialog.flags, (std::vector<std::string>{"topCaption", "close", "grow"}));
    EXPECT_EQ(dialog.rect.width, 240);
    EXPECT_EQ(dialog.rect.height, 200);
    EXPECT_EQ(dialog.title, "Tavro");
    ASSERT_EQ(dialog.items.size(), 3u);
    EXPECT_EQ(dialog.items[0].kind, "Button");
    EXPECT_EQ(dialog.items[0].font, "LargePlain");
    EXPECT_EQ(dialog.items[0].text, "Generate Plan");
    EXPECT_EQ(dialog.items[1].rect.top, 120);
    EXPECT_EQ(dialog.items[1].rect.height, 50);
    EXPECT_EQ(dialog.items[2].kind, "Browser");
    // A browser item is written without font and text. Both stay empty, and the parser must not
    // take the closing brace for one of them.
    EXPECT_EQ(dialog.items[2].font, "");
    EXPECT_EQ(dialog.items[2].text, "");
}

TEST(ResourceCompiler, ReadsDialogHelpAddOnIdAndIcon) {
    // The identifier is given once in hexadecimal and once in decimal. 4294967295 is 0xFFFFFFFF,
    // the largest value that fits into 32 bits.
    const ResourceSet set = Parse("'DLGH' 32505 DLG_32505_Tavro {\n 1 \"\" Button_0\n 2 \"Tip\" Button_1\n}\n"
                                  "'MDID' 32500 \"Add-On Identifier\" { 0x54415652 4294967295 }\n"
                                  "'GICN' 32510 \"Tavro\" { \"Images/Tavro.png\" }\n");
    ASSERT_EQ(set.dialogHelps.size(), 1u);
    EXPECT_EQ(set.dialogHelps[0].name, "DLG_32505_Tavro");
    ASSERT_EQ(set.dialogHelps[0].items.size(), 2u);
    EXPECT_EQ(set.dialogHelps[0].items[1].item, 2);
    EXPECT_EQ(set.dialogHelps[0].items[1].tooltip, "Tip");
    EXPECT_EQ(set.dialogHelps[0].items[1].anchor, "Button_1");
    ASSERT_EQ(set.addOnIds.size(), 1u);
    EXPECT_EQ(set.addOnIds[0].developerId, 0x54415652u);
    EXPECT_EQ(set.addOnIds[0].localId, 0xFFFFFFFFu);
    ASSERT_EQ(set.icons.size(), 1u);
    EXPECT_EQ(set.icons[0].id, 32510);
    // Parsing only records the path as written. The image isn't read until LoadIconFiles runs, so
    // no such file is needed here.
    EXPECT_EQ(set.icons[0].fileName, "Images/Tavro.png");
}

// A faulty input with the full error text expected for it. The description also supplies the name
// of the test case and must therefore be unique.
struct BadInput {
    const char* what;
    const char* text;
    const char* error;
};

// Shows the description in GoogleTest's output instead of the struct's bytes.
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.what;
}

class ResourceCompilerErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(ResourceCompilerErrors, NameFileAndLine) {
    try {
        Parse(GetParam().text);
        // Reached only when the input was accepted, which is a failure as well.
        FAIL() << "no error for " << GetParam().what;
    } catch (const GrcError& error) {
        EXPECT_STREQ(error.what(), GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, ResourceCompilerErrors,
    ::testing::Values(
        BadInput{"unknown kind", "\n'ABCD' 1 \"x\" {}", "input.grc:2: error: unknown resource kind 'ABCD'"},
        BadInput{"short kind", "'STR' 1",
                 "input.grc:1: error: a resource kind has four characters, not 'STR'"},
        BadInput{"unterminated string", "'STR#' 1 \"x\" {\n  \"open\n}\n",
                 "input.grc:2: error: unterminated string"},
        BadInput{"unterminated string at end", "'STR#' 1 \"x\" {\n\n  \"open",
                 "input.grc:3: error: unterminated string"},
        BadInput{"bad number", "'GDLG' 1 Palette 0 0 24x 200 \"t\" {}",
                 "input.grc:1: error: bad number '24x' for the width"},
        BadInput{"bad hex number", "'MDID' 1 \"x\" {\n 0xG1 2 }",
                 "input.grc:2: error: bad number '0xG1' for the developer id"},
        BadInput{"number too large", "'MDID' 1 \"x\" { 1\n 4294967296 }",
                 "input.grc:2: error: bad number '4294967296' for the local id"},
        BadInput{"negative unsigned", "'MDID' 1 \"x\" { -1 2 }",
                 "input.grc:1: error: bad number '-1' for the developer id"},
        BadInput{"one MDID number", "'MDID' 1 \"x\" { 1 }",
                 "input.grc:1: error: expected the local id, found '}'"},
        BadInput{"missing closing brace", "'STR#' 1 \"x\" {\n \"a\"\n",
                 "input.grc:3: error: expected '}', found end of input"},
        BadInput{"unknown item kind", "'GDLG' 1 Palette 0 0 1 1 \"t\" {\n Slider 1 2 3 4 }",
                 "input.grc:2: error: unknown dialog item kind 'Slider'"},
        BadInput{"unknown font", "'GDLG' 1 Palette 0 0 1 1 \"t\" { Button 1 2 3 4 HugePlain \"x\" }",
                 "input.grc:1: error: unknown font or dialog item kind 'HugePlain'"},
        BadInput{"unknown flag", "'GDLG' 1 Palette | gorw 0 0 1 1 \"t\" {}",
                 "input.grc:1: error: unknown dialog flag 'gorw'"},
        BadInput{"unknown escape", "'STR#' 1 \"x\" { \"a\\qb\" }",
                 "input.grc:1: error: unknown escape sequence '\\q'"},
        BadInput{"duplicate id", "'STR#' 7 \"a\" {}\n'GDLG' 7 Modal 0 0 1 1 \"t\" {}\n'STR#' 7 \"b\" {}",
                 "input.grc:3: error: 'STR#' 7 is already defined at input.grc:1"},
        BadInput{"unpreprocessed input", "#include \"ResourceIds.h\"\n",
                 "input.grc:1: error: unexpected preprocessor directive (the input must be run through the C "
                 "preprocessor first)"},
        BadInput{"line marker", "# 40 \"RINT/Tavro.grc\"\n'STR#' 1 \"x\" {\n 12 }",
                 "RINT/Tavro.grc:41: error: expected a string or '}', found number 12"}),
    [](const ::testing::TestParamInfo<BadInput>& info) {
        std::string name = info.param.what;
        // GoogleTest allows only letters, digits and underscores here: "bad hex number" becomes
        // "bad_hex_number". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ResourceCompiler, WritesTextsAsPlainCppLiterals) {
    EXPECT_EQ(CppStringLiteral("Tavro - Generate Plan"), "\"Tavro - Generate Plan\"");
    EXPECT_EQ(CppStringLiteral("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // Bytes outside plain ASCII are written as three octal digits: line feed 10 is 012, C3 is 303
    // and A9 is 251. An octal escape ends after three digits, so the 7 behind it stays a character
    // of its own. A hexadecimal escape would swallow it, which is also why the input literal is
    // split before the 7.
    EXPECT_EQ(CppStringLiteral("\n\xC3\xA9"
                               "7"),
              "\"\\012\\303\\2517\"");
}

// The ids header is included through the C preprocessor, as the build does, and errors still point
// at the line of the .grc file itself.
TEST_F(ScratchFolder, PreprocessedFilesUseSharedIdsAndKeepTheirLines) {
    WriteText(folder / "Ids.h", "#define ID_NAMES 32000\n#define ID_ICON 32510\n");
    // The length is passed because the data contains a zero byte; without it the string would end
    // after "PNG".
    WriteText(folder / "RFIX" / "Images" / "Icon.png", std::string("\x89PNG\0x", 6));
    // Ids.h lies one folder up and is found through -I, while the icon's path is relative to the
    // folder of the .grc file.
    WriteText(folder / "RFIX" / "Good.grc", "#include \"Ids.h\"\n"
                                            "'STR#' ID_NAMES \"Names\" { \"linux unix\" }\n"
                                            "'GICN' ID_ICON \"Icon\" { \"Images/Icon.png\" }\n");
    WriteText(folder / "RFIX" / "Bad.grc",
              "#include \"Ids.h\"\n\n/* one\n   two */\n'STR#' ID_NAMES \"x\" {\n 5 }\n");
    // -E stops after preprocessing, -undef leaves out the predefined system macros, and -x c makes
    // the compiler accept the unfamiliar .grc extension as C.
    const std::string preprocess =
        std::string(TAVRO_C_COMPILER) + " -E -undef -x c -I " + folder.string() + " ";
    ASSERT_EQ(
        Run(preprocess + (folder / "RFIX" / "Good.grc").string() + " -o " + (folder / "good.i").string()), 0);
    ASSERT_EQ(Run(preprocess + (folder / "RFIX" / "Bad.grc").string() + " -o " + (folder / "bad.i").string()),
              0);

    ResourceSet set;
    ParseGrc(FileText(folder / "good.i"), "good.i", set);
    // The parsed text is in good.i, outside RFIX. The icon is still found because its path is
    // resolved from the .grc file named in the line markers.
    LoadIconFiles(set);
    ASSERT_EQ(set.stringLists.size(), 1u);
    EXPECT_EQ(set.stringLists[0].id, 32000);
    EXPECT_EQ(set.stringLists[0].items[0], "linux unix");
    ASSERT_EQ(set.icons.size(), 1u);
    // All six bytes must be there, including the zero and the one after it.
    EXPECT_EQ(set.icons[0].bytes, (std::vector<unsigned char>{0x89, 'P', 'N', 'G', 0, 'x'}));

    ResourceSet bad;
    try {
        ParseGrc(FileText(folder / "bad.i"), "bad.i", bad);
        FAIL() << "no error";
    } catch (const GrcError& error) {
        // Names the source file from the line markers, not the "bad.i" passed to ParseGrc.
        EXPECT_EQ(error.Where().file, (folder / "RFIX" / "Bad.grc").string());
        EXPECT_EQ(error.Where().line, 6);
    }
}

// Runs the tool on one good file and on two faults found at different stages: a syntax error while
// parsing, and an icon that can't be read although the text parses. Both must exit with 1, print
// one message and leave no table.
TEST_F(ScratchFolder, ToolReportsFaultsWithNonZeroExitAndWritesNoTable) {
    WriteText(folder / "Good.grc", "'STR#' 1 \"x\" { \"a\" }\n");
    WriteText(folder / "Bad.grc", "'STR#' 1 \"x\" {\n \"a\" 'ZZZZ' }\n");
    WriteText(folder / "NoIcon.grc", "'GICN' 1 \"x\" { \"Missing.png\" }\n");
    const std::string tool = std::string(TAVRO_RESCOMP_PATH) + " --output ";
    const std::filesystem::path table = folder / "Table.cpp";
    const std::filesystem::path errors = folder / "errors.txt";

    EXPECT_EQ(Run(tool + table.string() + " " + (folder / "Good.grc").string()), 0);
    EXPECT_NE(FileText(table).find("TavroAddOnResourceTable"), std::string::npos);
    // The table of the successful run has to go, or the checks below would find it and blame the
    // failing runs.
    std::filesystem::remove(table);

    // The shell sends the error output to a file and overwrites it on each run, so each comparison
    // sees one run's messages only.
    EXPECT_EQ(Run(tool + table.string() + " " + (folder / "Bad.grc").string() + " 2>" + errors.string()), 1);
    EXPECT_EQ(FileText(errors),
              (folder / "Bad.grc").string() + ":2: error: expected a string or '}', found 'ZZZZ'\n");
    EXPECT_FALSE(std::filesystem::exists(table));

    EXPECT_EQ(Run(tool + table.string() + " " + (folder / "NoIcon.grc").string() + " 2>" + errors.string()),
              1);
    // The position is that of the resource in the .grc file; the missing image is named with its
    // full path.
    EXPECT_EQ(FileText(errors), (folder / "NoIcon.grc").string() + ":1: error: cannot read icon file '" +
                                    (folder / "Missing.png").string() + "'\n");
    EXPECT_FALSE(std::filesystem::exists(table));
}
