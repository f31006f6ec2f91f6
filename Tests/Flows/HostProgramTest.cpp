#include "HostProgram.hpp"
#include "FileText.hpp"
#include "TempFolder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Opening this project reports 3 elements, as the zone counts too. W1 alone carries a property,
// and the ids are plain names that select steps and dumps use as they stand.
const char* const kTwoWalls = R"({"elements":[
    {"type":"wall","id":"W1","begin":[0,0],"end":[4,0],"thickness":0.2,"properties":{"Position":"Exterior"}},
    {"type":"wall","id":"W2","begin":[4,0],"end":[4,3],"thickness":0.2},
    {"type":"zone","id":"Z1","name":"Hall","outline":[[0,0],[4,0],[4,3],[0,3]]}]})";

using TavroTest::FileText;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the host program starts and reads it.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

TEST(HostProgram, PrintsTheAddOnAndItsMenuThenRunsTheSteps) {
    auto run = TavroTest::RunHostProgram(
        R"({"steps":[{"do":"menu","menu":32505,"item":1},{"do":"event","id":64}]})");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Both lines are matched as one string, so they have to be adjacent and in this order.
    EXPECT_THAT(
        run.output,
        HasSubstr("addon: Tavro AddOn | Tavro3D Add-On v1.0.10\nmenu: Tavro / Launch Tavro (Beta)\n"));
}

// Earlier steps prepare later ones: item 2 opens the browser that the page steps need, the element
// step creates the zone that is then selected, and the cancelled point is queued before the click
// on item 1 that uses it up. Palette message 1 hides the native palette, so the last click does
// nothing.
TEST(HostProgram, PrintsBrowserLinesAndPageResults) {
    auto run = TavroTest::RunHostProgram(R"({"steps":[
        {"do":"menu","menu":32505,"item":1},
        {"do":"click","window":"native","item":2},
        {"do":"element","type":"zone","id":"{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}"},
        {"do":"select","ids":["{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}"]},
        {"do":"page","method":"getSelection"},
        {"do":"page","method":"launchBrowser","arg":["x"]},
        {"do":"point","cancel":true},
        {"do":"click","window":"native","item":1},
        {"do":"palette","window":"native","message":1},
        {"do":"click","window":"native","item":3}]})");
    // A script failing in the page, a page call answered with an error, a cancelled point and a
    // click on a hidden palette are ordinary results, so the exit code stays 0.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(
        run.output,
        HasSubstr("browser: load https://app.tavro.example/\n"
                  "browser: run loadPluginVersion()\n"
                  "browser: fail loadPluginVersion(): ReferenceError: loadPluginVersion is not defined\n"));
    EXPECT_THAT(run.output, HasSubstr("browser: load https://app.tavro.example/download\n"));
    // getSelection answers with a string that holds JSON, and the program prints that string as
    // JSON again, hence the escaped quotes around the GUID.
    EXPECT_THAT(run.output,
                HasSubstr("result getSelection: \"[\\\"{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}\\\"]\"\n"));
    EXPECT_THAT(run.output, HasSubstr("An error occurred while processing your request."));
    EXPECT_THAT(run.output, HasSubstr("User cancelled point selection"));
    // A hidden palette still exists, so the click is skipped; a click on a palette that was not
    // created ends the run with "no such palette".
    EXPECT_THAT(run.output, HasSubstr("click native/3: ignored, the palette is hidden\n"));
}

TEST(HostProgram, BadScenariosEndWithAMessageNamingTheStep) {
    const std::pair<std::string, std::string> cases[] = {
        {"not json", "not valid JSON"},
        {R"({"steps":{}})", "\"steps\" array"},
        {R"({"steps":[{"do":"menu","menu":32505,"item":1},{"do":"dance"}]})",
         "step 2: unknown step kind \"dance\""},
        {R"({"steps":[{"do":"menu","menu":"x","item":1}]})", "step 1 (menu): \"menu\" must be an integer"},
        {R"({"steps":[{"do":"palette","window":"side","message":1}]})",
         "step 1 (palette): \"window\" must be"},
        {R"({"steps":[{"do":"click","window":"native","item":1}]})",
         "step 1 (click): cannot click native/1: no such palette"},
        {R"({"steps":[{"do":"page","method":"getSelection"}]})", "step 1 (page): no browser control exists: open the browser palette first, for example with "
         "{\"do\":\"menu\",\"menu\":32505,\"item\":1} and then {\"do\":\"click\",\"window\":\"native\",\"item\":2}"},
        {R"({"steps":[{"do":"select","ids":["{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}"]}]})",
         "names no element"},
        {R"({"steps":[{"do":"element","type":"stair"}]})", "unknown element type \"stair\""},
        {R"({"steps":[{"do":"point","x":"1","y":2}]})", "\"x\" must be a number"},
        // Nesting deep enough to exhaust the reader's stack, and texts with a NUL inside, read and
        // printed whole.
        {"{\"steps\":" + std::string(100000, '['),
         "the scenario is not valid JSON: nested deeper than 256 levels (offset 264)"},
        {R"({"steps":[{"do":"dance\u0000x"}]})", "step 1: unknown step kind \"dance\\u0000x\""},
        {R"({"steps":[{"do":"menu","menu":32505,"item":1},{"do":"click","window":"native","item":2},
                      {"do":"page","method":"getPluginVersion\u0000x"}]})",
         "step 3 (page): ACAPI has no function getPluginVersion\\u0000x"},
        // Argument files: missing, a folder, of the wrong kind, or beside another argument.
        {R"({"steps":[{"do":"page","method":"importPlan","argFile":"no-such-plan.json"}]})",
         "step 1 (page): cannot read "},
        {R"({"steps":[{"do":"page","method":"importPlan","argFile":"."}]})", ": not a regular file"},
        {R"({"steps":[{"do":"page","method":"importPlan","argFiles":["."]}]})", ": not a regular file"},
        {R"({"steps":[{"do":"page","method":"importPlan","argFile":5}]})",
         "step 1 (page): \"argFile\" must be a text"},
        {R"({"steps":[{"do":"page","method":"importPlan","argFiles":"plan.json"}]})",
         "step 1 (page): \"argFiles\" must be an array of file names"},
        {R"({"steps":[{"do":"page","method":"importPlan","argFiles":[1]}]})",
         "step 1 (page): \"argFiles\" must be an array of file names"},
        {R"({"steps":[{"do":"page","method":"importPlan","arg":"{}","argFile":"plan.json"}]})",
         "step 1 (page): give one of \"arg\", \"argFile\" and \"argFiles\""},
        {R"({"steps":[{"do":"svg"}]})", "step 1 (svg): \"file\" must be a text"},
    };
    for (const auto& [scenario, message] : cases) {
        auto run = TavroTest::RunHostProgram(scenario);
        EXPECT_NE(run.exitCode, 0) << scenario;
        EXPECT_THAT(run.output, HasSubstr(message)) << scenario;
    }
}

// Every file the program reads is a regular file below the cap; anything else ends the program
// with a message naming the file (before: a folder or /proc/self/mem aborted it, /dev/zero was
// read without bound).
TEST(HostProgram, RefusesFilesThatAreNotRegularFilesBelowTheCap) {
    TavroTest::TempFolder folder;
    const std::string dir = folder.Path().string();
    const std::string huge = dir + "/huge.json";
    std::ofstream(huge).put('{');
    std::filesystem::resize_file(huge, (std::size_t(256) << 20) + 1); // sparse
    const std::string empty = R"({"steps":[]})";
    struct Case {
        std::vector<std::string> options;
        std::string scenario; // empty: the scenario is the last option itself
        std::string message;
    };
    const Case cases[] = {
        {{"--project", dir}, empty, "tavro-host: cannot read " + dir + ": not a regular file\n"},
        {{"--project", "/dev/zero"}, empty, "tavro-host: cannot read /dev/zero: not a regular file\n"},
        {{"--project", huge}, empty, "cannot read " + huge + ": larger than 256 MiB\n"},
        {{}, R"({"steps":[{"do":"open","project":"/proc/self/mem"}]})",
         "step 1 (open): cannot read /proc/self/mem: "},
        {{}, R"({"project":")" + dir + R"(","steps":[]})", "\"project\": cannot read " + dir + ": not a regular file"},
        {{}, R"({"steps":[{"do":"page","method":"importPlan","argFile":"/dev/zero"}]})",
         "step 1 (page): cannot read /dev/zero: not a regular file"},
        {{"/dev/zero"}, "", "tavro-host: the scenario: cannot read /dev/zero: not a regular file\n"},
        {{dir}, "", "tavro-host: the scenario: cannot read " + dir + ": not a regular file\n"},
    };
    for (const Case& c : cases) {
        auto run = c.scenario.empty() ? TavroTest::RunHostProgramWith(c.options)
                                      : TavroTest::RunHostProgram(c.scenario, c.options);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_THAT(run.output, HasSubstr(c.message)) << run.output;
        EXPECT_THAT(run.output, Not(HasSubstr("terminate"))) << run.output;
    }
}

TEST(HostProgram, NamesABadOptionAndPrintsTheUsageOnHelp) {
    const std::string usage =
        "usage: tavro-host [--addon FILE] [--project FILE] [--dump FILE] [--svg FILE] [--sandbox FOLDER] "
        "SCENARIO.json\n";
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--bogus", "x.json"}, "tavro-host: unknown option --bogus\n" + usage},
        {{"x.json", "--dump"}, "tavro-host: --dump needs a file name\n" + usage},
        {{"x.json", "y.json"}, "tavro-host: one scenario only: x.json and y.json\n" + usage},
        {{}, "tavro-host: no scenario given\n" + usage},
    };
    for (const auto& [arguments, message] : bad) {
        auto run = TavroTest::RunHostProgramWith(arguments);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_EQ(run.output, message);
    }
    auto help = TavroTest::RunHostProgramWith({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_EQ(help.output, usage);
}

// The note holds 1000 brackets, far more than the 256 levels allowed, so a depth count that did
// not skip texts would refuse this valid scenario. The escaped quote near the end belongs to the
// text and does not close it.
TEST(HostProgram, BracketsInsideTextsDoNotCountAsNesting) {
    auto run = TavroTest::RunHostProgram(R"({"steps":[],"note":")" + std::string(1000, '[') + "\\\"[\"}");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(HostProgram, OpensTheScenariosProjectAndWritesTheDumpAndThePicture) {
    TavroTest::TempFolder folder;
    Write(folder.Path() / "walls.json", kTwoWalls);
    std::string svg = (folder.Path() / "plan.svg").string();
    std::string end = (folder.Path() / "end.json").string();
    auto run = TavroTest::RunHostProgram(R"({"project":"walls.json","steps":[
        {"do":"select","ids":["W2","Z1"]},
        {"do":"dump","file":"step.json"}]})",
                                         {"--svg", svg, "--dump", end}, folder.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("leaks:")));
    std::string dump = FileText(folder.Path() / "step.json"); // relative to the scenario
    // Properties are dumped without spaces but the selection is spread over indented lines, and
    // both matches depend on that exact layout.
    EXPECT_THAT(dump, HasSubstr("\"properties\":{\"Position\":\"Exterior\"}"));
    EXPECT_THAT(dump, HasSubstr("\"selection\": [\n    \"W2\",\n    \"Z1\"\n  ]"));
    EXPECT_EQ(FileText(end), dump); // nothing changed after the dump step
    // The position is in picture coordinates, not model ones: the outline of Hall is centred on
    // (2, 1.5).
    EXPECT_THAT(FileText(svg), HasSubstr("<text class=\"zone-name\" x=\"3\" y=\"3.5\">Hall</text>"));
}

TEST(HostProgram, AProjectOptionReplacesTheScenariosOwnProject) {
    TavroTest::TempFolder folder;
    Write(folder.Path() / "walls.json", kTwoWalls);
    std::string inlineProject =
        R"({"project":{"elements":[{"type":"line","id":"L1","begin":[0,0],"end":[1,0]}]},"steps":[
            {"do":"select","ids":["L1"]}]})";
    // This run shows that the scenario works as it stands, so the failure of the second run comes
    // from the option alone.
    auto own = TavroTest::RunHostProgram(inlineProject);
    EXPECT_EQ(own.exitCode, 0) << own.output;
    auto replaced =
        TavroTest::RunHostProgram(inlineProject, {"--project", (folder.Path() / "walls.json").string()});
    // L1 exists only in the inline project. If the option added its project instead of replacing
    // that one, the select step would find L1 and succeed.
    EXPECT_NE(replaced.exitCode, 0);
    EXPECT_THAT(replaced.output, HasSubstr("step 1 (select): \"L1\" names no element of the model"));
}

// Neither opening a project nor starting a new one leaves anything to undo, so step 5 fails. The
// steps before it have taken effect by then, which is why new.json can be checked although the run
// ends with an error.
TEST(HostProgram, OpenNewAndUndoStepsActOnTheWholeProject) {
    TavroTest::TempFolder folder;
    Write(folder.Path() / "walls.json", kTwoWalls);
    auto run = TavroTest::RunHostProgram(R"({"steps":[
        {"do":"open","project":"walls.json"},
        {"do":"select","ids":["W1"]},
        {"do":"new"},
        {"do":"dump","file":"new.json"},
        {"do":"undo"}]})",
                                         {}, folder.Path().string());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.output, HasSubstr("project: opened, 3 elements\n"));
    EXPECT_THAT(run.output, HasSubstr("step 5 (undo): there is nothing to undo"));
    EXPECT_THAT(FileText(folder.Path() / "new.json"), HasSubstr("\"elements\": [],\n"));
}

TEST(HostProgram, ProjectErrorsNameTheFileAndTheValueAtFault) {
    TavroTest::TempFolder folder;
    std::string bad = (folder.Path() / "bad.json").string();
    Write(bad, R"({"elements":[{"type":"stair"}]})");
    // The start of the message tells where the project came from: a step gives its number and
    // kind, the scenario's own member gives "project", and a project file adds its path. Steps
    // count from 1 but elements from 0. The last row shows that a dump does not create a missing
    // folder.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"steps":[{"do":"open","project":"bad.json"}]})",
         "step 1 (open): " + bad + ": elements[0]: unknown type \"stair\""},
        {R"({"project":"bad.json","steps":[]})",
         "\"project\": " + bad + ": elements[0]: unknown type \"stair\""},
        {R"({"project":{"elements":[{"type":"wall"}]},"steps":[]})",
         "\"project\": elements[0]: missing member \"begin\""},
        {R"({"steps":[{"do":"open","project":3}]})",
         "step 1 (open): \"project\" must be a file name or a project object"},
        {R"({"steps":[{"do":"dump","file":"missing/out.json"}]})", "step 1 (dump): cannot write "},
    };
    for (const auto& [scenario, message] : cases) {
        auto run = TavroTest::RunHostProgram(scenario, {}, folder.Path().string());
        EXPECT_NE(run.exitCode, 0) << scenario;
        EXPECT_THAT(run.output, HasSubstr(message)) << scenario;
    }
    // A project from the command line belongs to no step or scenario member, so its path directly
    // follows the program's name.
    auto run = TavroTest::RunHostProgram(R"({"steps":[]})", {"--project", bad});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.output, HasSubstr("tavro-host: " + bad + ": elements[0]: unknown type \"stair\"\n"));
}

TEST(HostProgram, PageStepsReadTheirArgumentTextsFromFiles) {
    TavroTest::TempFolder folder;
    Write(folder.Path() / "settings.json", R"({"walls":{"thickness":250}})");
    Write(folder.Path() / "empty.json", "[]");
    // Two steps and a trailing comma, ready to be put in front of others, so the first step added
    // after them is step 3. Item 3 opens the browser that the page steps call into.
    const std::string open =
        R"({"do":"menu","menu":32505,"item":1},{"do":"click","window":"native","item":3},)";
    // Each file in argFiles becomes one text in the array passed to the page function. Two files
    // give 2 elements and are refused, as 3 or 5 are expected; three files pass that check and
    // fail later, at the stories.
    auto run = TavroTest::RunHostProgram(R"({"steps":[)" + open + R"(
        {"do":"page","method":"setBIMImportSettings","argFile":"settings.json"},
        {"do":"page","method":"getBIMImportSettings"},
        {"do":"page","method":"importBuildingFromVariantData","argFiles":["empty.json","empty.json"]},
        {"do":"page","method":"importBuildingFromVariantData","argFiles":["empty.json","empty.json","empty.json"]}]})",
                                         {}, folder.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr(R"(result getBIMImportSettings: "{\"walls\":{\"thickness\":250}}")"));
    EXPECT_THAT(run.output, HasSubstr("Invalid parameters: Expected array with 3 or 5 elements"));
    EXPECT_THAT(run.output, HasSubstr("Error preparing stories: -2130313112")); // three texts "[]"

    auto missing = TavroTest::RunHostProgram(R"({"steps":[)" + open + R"(
        {"do":"page","method":"getBIMImportSettings","argFile":"none.json"}]})",
                                             {}, folder.Path().string());
    // An argument file that cannot be read is a mistake in the scenario, so this run fails, unlike
    // the one above whose errors came from the page functions.
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_THAT(missing.output, HasSubstr("step 3 (page): cannot read "));
}

} // namespace
