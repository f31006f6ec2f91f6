#include "DataTestSupport.hpp"
#include "ModelDriver.hpp"
#include "ParsedJson.hpp"
#include "ProjectDriver.hpp"
#include "ProjectText.hpp"
#include "TempFolder.hpp"

#include "Data/AttributeQueryCommands.hpp"
#include "Data/JsonText.hpp"

#include <clocale>
#include <cstdlib>
#include <limits>

namespace {

using DataTest::Utf8;
using ::testing::Contains;

// The command on the open project; the test fails when it leaves a handle, a file location or an
// undo-scope violation behind.
class AvailableElementTypes : public TavroTest::HostTest {
protected:
    // The count is taken after the base set-up, so memory the host allocates for itself is not
    // mistaken for a leak of the command.
    void SetUp() override {
        HostTest::SetUp();
        blocksAtStart = HostDriver::LiveMemoryBlocks();
    }
    // The checks come before the base tear-down, while the host's counters still describe what the
    // test left behind.
    void TearDown() override {
        EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocksAtStart);
        EXPECT_EQ(HostDriver::BadFrees(), 0u);
        EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
        EXPECT_THAT(HostDriver::Violations(), ::testing::IsEmpty());
        HostTest::TearDown();
    }

    static void Open(const std::string& project) { TavroTest::OpenTextOrFail(project, "/"); }
    // The command is called with a null parameter reference, so it must work without arguments. A
    // reply that is not a JS value becomes a marker text, which then shows up in the failed
    // comparison.
    static std::string Answer() {
        GS::Ref<JS::Base> reply =
            JSCommands::AttributeQueryCommands::GetAvailableElementTypes(GS::Ref<JS::Base>());
        auto value = GS::DynamicCast<JS::Value>(reply);
        return value == nullptr ? "<no string>" : Utf8(value->GetString());
    }
    // The composites number is the host's count, not the number of entries in the answer: with one
    // deleted composite among four, the line says 4 while three are listed. The doors number
    // counts only the parts that were listed.
    static std::string LogLine(int composites, int materials, int doors) {
        return "[INFO] AttributeQueryCommands: Returned available element types (" +
               std::to_string(composites) + " composites, " + std::to_string(materials) +
               " building materials, " + std::to_string(doors) + " door library parts)";
    }

private:
    std::size_t blocksAtStart = 0;
};

// The last brace closes the whole answer, so this text serves both as the tail of a complete
// answer and as an expected ending. Widths are whole millimetres, without the decimal that
// totalThickness carries.
const char* const kSeededDoors =
    R"("doorLibraryParts":[{"name":"Door","libInd":1,"width":900},{"name":"Double Door","libInd":2,"width":1600}]})";

TEST_F(AvailableElementTypes, TheNewProjectsCompositesMaterialsAndDoorsOfTheDefaultDoorsFamily) {
    // The family's template is not placeable and the chair is of no family: both are left out.
    EXPECT_EQ(
        Answer(),
        std::string(
            R"({"composites":[)"
            R"({"name":"Cavity Wall","index":1,"totalThickness":250.0,"forWall":1,"forSlab":0,"forRoof":0,"forShell":0},)"
            R"({"name":"Floor Slab","index":2,"totalThickness":230.0,"forWall":0,"forSlab":1,"forRoof":1,"forShell":0}],)"
            R"("buildingMaterials":[{"name":"Concrete","index":1},{"name":"Brick","index":2},)"
            R"({"name":"Timber","index":3},{"name":"Insulation","index":4}],)") +
            kSeededDoors);
    // Contains is used because other report lines may stand beside this one.
    EXPECT_THAT(ReportTexts(), Contains(LogLine(2, 4, 2)));
}

TEST_F(AvailableElementTypes, ProjectsOfTheirOwn) {
    struct Case {
        const char* name;
        const char* project;
        const char* answer;
        std::string line;
    };
    const Case cases[] = {
        {"no composites, no materials", R"({"attributes":{"composites":[],"buildingMaterials":[]}})",
         R"({"composites":[],"buildingMaterials":[],"doorLibraryParts":[{"name":"Door","libInd":1,"width":900},{"name":"Double Door","libInd":2,"width":1600}]})",
         LogLine(0, 0, 2)},
        {"a deleted composite between, a quote in a name",
         R"({"attributes":{"buildingMaterials":[{"name":"Oak \"Select\""}],
             "composites":[{"name":"A","use":["wall","slab"],"skins":[{"material":"Oak \"Select\"","thickness":0.1}]},
                           {"name":"B","use":["shell"],"skins":[{"material":"Oak \"Select\"","thickness":0.02}]},
                           null,
                           {"name":"D","use":["roof"],"skins":[{"material":"Oak \"Select\"","thickness":0.3}]}]}})",
         R"({"composites":[{"name":"A","index":1,"totalThickness":100.0,"forWall":1,"forSlab":1,"forRoof":0,"forShell":0},)"
         R"({"name":"B","index":2,"totalThickness":20.0,"forWall":0,"forSlab":0,"forRoof":0,"forShell":1},)"
         R"({"name":"D","index":4,"totalThickness":300.0,"forWall":0,"forSlab":0,"forRoof":1,"forShell":0}],)"
         R"("buildingMaterials":[{"name":"Oak \"Select\"","index":1}],"doorLibraryParts":[{"name":"Door","libInd":1,"width":900},{"name":"Double Door","libInd":2,"width":1600}]})",
         LogLine(4, 1, 2)},
        {"doors of the default door's family only",
         R"({"attributes":{"composites":[],"buildingMaterials":[]},
             "library":{"parts":[{"name":"Swing","kind":"door","parent":"Main Family","parameters":{"A":{"type":"length","value":0.8}}},
                                 {"name":"Pivot","kind":"door","parent":"Other Family"},
                                 {"name":"Main Family","kind":"door","placeable":false,"template":true},
                                 {"name":"Other Family","kind":"door","placeable":false,"template":true},
                                 {"name":"Slide","kind":"door","parent":"Main Family","parameters":{"A":{"type":"length","value":1.25}}},
                                 {"name":"Hidden","kind":"door","parent":"Main Family","placeable":false}]}})",
         R"({"composites":[],"buildingMaterials":[],"doorLibraryParts":[{"name":"Swing","libInd":1,"width":800},{"name":"Slide","libInd":5,"width":1250}]})",
         LogLine(0, 0, 2)},
        {"a part read after one of a longer family identifier",
         R"({"attributes":{"composites":[],"buildingMaterials":[]},
             "library":{"parts":[{"name":"Swing","kind":"door","parent":"Main Family"},
                                 {"name":"Odd","kind":"door","parent":"{00000000-0000-0000-0000-0000000000BB}-{00000000-0000-0000-0000-000000000001}-and-a-longer-tail"},
                                 {"name":"Slide","kind":"door","parent":"Main Family"},
                                 {"name":"Main Family","kind":"door","placeable":false,"template":true}]}})",
         R"({"composites":[],"buildingMaterials":[],"doorLibraryParts":[{"name":"Swing","libInd":1,"width":1000},{"name":"Slide","libInd":3,"width":1000}]})",
         LogLine(0, 0, 2)},
        {"a reference door without a family: no chair or lamp is a door",
         R"({"attributes":{"composites":[],"buildingMaterials":[]},
             "library":{"parts":[{"name":"Chair","kind":"object"},{"name":"Plain","kind":"door"},
                                 {"name":"Lamp","kind":"object"},{"name":"Flush","kind":"door"}]}})",
         R"({"composites":[],"buildingMaterials":[],"doorLibraryParts":[{"name":"Plain","libInd":2,"width":1000},{"name":"Flush","libInd":4,"width":1000}]})",
         LogLine(0, 0, 2)},
        {"no door part at all",
         R"({"attributes":{"composites":[],"buildingMaterials":[]},"library":{"parts":[{"name":"Chair","kind":"object"}]}})",
         R"({"composites":[],"buildingMaterials":[],"doorLibraryParts":[]})", LogLine(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetHost();
        Open(c.project);
        EXPECT_EQ(Answer(), c.answer);
        EXPECT_THAT(ReportTexts(), Contains(c.line));
    }
}

// A refused host call must cost only the data that depends on it, and the rest of the answer still
// has to arrive.
TEST_F(AvailableElementTypes, WhatCannotBeReadIsLeftOut) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // Only the beginning and the end of the answer are compared, which is enough to see the
        // affected part and to know that the answer was completed.
        std::string answerStart;
        std::string answerEnd;
        std::string line;
    };
    const std::string kNoComposites = R"({"composites":[],"buildingMaterials":[)";
    // Failures are armed by call number or by attribute name. The first GetDefaults call finds the
    // default door and the second reads the first door's width, so failing the second gives width
    // 0 for Door and leaves Double Door at 1600. Unreadable skins give a thickness of 0.0 but keep
    // the composite, whereas an unreadable composite or door part is dropped. The composite still
    // counts in the log line, the door part does not.
    const Case cases[] = {
        {"composite count refused",
         [] { HostDriver::FailNthCall("ACAPI_Attribute_GetNum", 1, APIERR_GENERAL); }, kNoComposites,
         kSeededDoors, LogLine(0, 4, 2)},
        {"one composite unreadable",
         [] { HostDriver::FailCallsFor("ACAPI_Attribute_Get", "Cavity Wall", APIERR_DELETED); },
         R"({"composites":[{"name":"Floor Slab","index":2,)", kSeededDoors, LogLine(2, 4, 2)},
        {"skins unreadable", [] { HostDriver::FailNthCall("ACAPI_Attribute_GetDefExt", 1, APIERR_GENERAL); },
         R"({"composites":[{"name":"Cavity Wall","index":1,"totalThickness":0.0,"forWall":1,)", kSeededDoors,
         LogLine(2, 4, 2)},
        {"default door refused, found by search",
         [] { HostDriver::FailNthCall("ACAPI_Element_GetDefaults", 1, APIERR_GENERAL); },
         "{\"composites\":[{", kSeededDoors, LogLine(2, 4, 2)},
        {"no default door and no search",
         [] {
             // Both ways to the door family have to fail here. With only the default door refused,
             // the library search still finds it, as the case before shows.
             HostDriver::FailNthCall("ACAPI_Element_GetDefaults", 1, APIERR_GENERAL);
             HostDriver::FailNthCall("ACAPI_LibraryPart_Search", 1, APIERR_GENERAL);
         },
         "{\"composites\":[{", R"("doorLibraryParts":[]})", LogLine(2, 4, 0)},
        {"a door width refused",
         [] { HostDriver::FailNthCall("ACAPI_Element_GetDefaults", 2, APIERR_GENERAL); },
         "{\"composites\":[{",
         R"("doorLibraryParts":[{"name":"Door","libInd":1,"width":0},{"name":"Double Door","libInd":2,"width":1600}]})",
         LogLine(2, 4, 2)},
        {"a door part unreadable",
         [] { HostDriver::FailNthCall("ACAPI_LibraryPart_Get", 3, APIERR_GENERAL); }, "{\"composites\":[{",
         R"("doorLibraryParts":[{"name":"Door","libInd":1,"width":900}]})", LogLine(2, 4, 1)},
        {"library count refused",
         [] { HostDriver::FailNthCall("ACAPI_LibraryPart_GetNum", 1, APIERR_GENERAL); }, "{\"composites\":[{",
         R"("doorLibraryParts":[]})", LogLine(2, 4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetHost();
        // The failure is armed after the reset and right before the query, so the call numbers
        // count the command's own calls.
        c.arrange();
        const std::string answer = Answer();
        // A shorter answer does no harm here, since substr cuts the length to what is there and
        // the comparison fails normally.
        EXPECT_EQ(answer.substr(0, c.answerStart.size()), c.answerStart);
        // The size difference below is unsigned. With an answer shorter than the ending it would
        // wrap to a huge offset and substr would throw, so the test stops here instead.
        ASSERT_GE(answer.size(), c.answerEnd.size());
        EXPECT_EQ(answer.substr(answer.size() - c.answerEnd.size()), c.answerEnd);
        EXPECT_THAT(ReportTexts(), Contains(c.line));
    }
}

TEST(JsonNumbers, FixedDecimalsAndZeroForWhatIsNotFinite) {
    // The second number is the count of decimals. Rounding goes to the nearest value, so 1249.6
    // without decimals gives 1250. NaN and the infinities have no JSON form and become a zero with
    // the requested decimals.
    const std::pair<double, int> values[] = {{250.0, 1},
                                             {0.9 * 1000.0, 0},
                                             {1249.6, 0},
                                             {std::numeric_limits<double>::quiet_NaN(), 1},
                                             {std::numeric_limits<double>::infinity(), 0},
                                             {-std::numeric_limits<double>::infinity(), 1}};
    // Matched to the values by position, so both arrays must grow together.
    const char* const texts[] = {"250.0", "900", "1250", "0.0", "0", "0.0"};
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(Utf8(JsonText::FixedNumber(values[i].first, values[i].second)), texts[i]) << i;
}

// A locale with a decimal comma, built for the test; none when the machine cannot build one.
class CommaLocale : public AvailableElementTypes {
protected:
    // A skip returns from this method and leaves out the test body, but GoogleTest still calls
    // TearDown, which therefore has to cope with a locale that was never set.
    void SetUp() override {
        AvailableElementTypes::SetUp();
        // The locale is compiled into the test's own folder, so nothing is installed on the
        // machine. The quotes keep a path with spaces in one piece.
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder.Path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            GTEST_SKIP() << "localedef cannot build a German locale here";
        // The C library looks in LOCPATH when setlocale runs, so the variable must be set first.
        setenv("LOCPATH", folder.Path().c_str(), 1);
        // Only the numeric category changes, which is the one that decides the decimal sign.
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
            GTEST_SKIP() << "the German locale cannot be set";
    }
    void TearDown() override {
        // The locale and the environment belong to the whole process, and later tests would
        // inherit the comma if they were not put back.
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
        AvailableElementTypes::TearDown();
    }
    // As a member, the folder lives until the fixture is destroyed, which is after TearDown has
    // left the locale.
    TavroTest::TempFolder folder;
};

TEST_F(CommaLocale, NumbersKeepTheirDecimalPoint) {
    char check[16];
    // Shows that printf formatting really writes a comma now. Without this proof the test could
    // pass simply because the locale had no effect.
    std::snprintf(check, sizeof check, "%.1f", 2.5);
    ASSERT_STREQ(check, "2,5"); // the locale is in force
    const std::string answer = Answer();
    // With a comma the value would read 250,0 and the parser would meet a stray 0 where the next
    // key belongs.
    EXPECT_THAT(answer, ::testing::HasSubstr(R"("totalThickness":250.0,)"));
    EXPECT_THAT(answer, ::testing::HasSubstr(R"("width":1600})"));
    TavroTest::ParsedJson(answer); // fails the test when the answer does not parse
}

} // namespace
