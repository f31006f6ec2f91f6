/*
 * Exercises the export of selected grid elements as polylines of the "grid_lines" group, end to
 * end through the host driver. Small helpers build a project as JSON text and the answer expected
 * for it; a test opens the project, may make host calls fail, then compares the returned JSON and
 * the lines logged under "GridCommands" as exact text. Project texts give lengths in metres while
 * answers give millimetres, so expected numbers are a thousand times larger. Host state is shared,
 * so a test that opens several projects resets the host between them.
 */
#include "Commands/GridCommands.hpp"

#include "CommandTest.hpp"

namespace {

using GridCommandsTest = TavroTest::CommandTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string Group(const std::string& items) {
    return TavroTest::GroupText("grid_lines", items);
}
// A failed export answers with the same group as a selection without grid elements, so only the
// log tells the two apart. That is why the tests below check the log next to the answer.
const std::string kEmptyGroup = Group("");

// Takes two points already written as answer text, such as "[1000.0,2000.0,0.0]". The comparison
// is by text, so the trailing ".0" and the absence of blanks matter.
std::string Line(const std::string& from, const std::string& to) {
    return TavroTest::PolylineText(from + "," + to);
}

// A project with one selected grid element G1 at (1, 2) whose other members are `members`.
std::string GridProject(const std::string& members, const std::string& geolocation = "") {
    // The optional parts bring their own commas, which keeps the JSON valid when they are empty:
    // with neither given, the text starts at "elements" and the object closes right after its
    // variation.
    return "{" + (geolocation.empty() ? "" : R"("geolocation":)" + geolocation + ",") +
           R"("elements":[{"type":"object","id":"G1","position":[1,2],"part":"Door","variation":"GREL")" +
           (members.empty() ? "" : ",") + members + R"(}],"selection":["G1"]})";
}

// At angle 0 the 12 m run along x, so from G1 at x = 1 m the line goes from 1000 to 13000 mm.
const std::string kLength12 = R"("parameters":{"AC_Length":{"type":"length","value":12}})";
const std::string kShifted = R"({"surveyPoint":[10,20,0]})"; // the page's plan moves by (-10, -20)

// Covers where a line starts, which source gives its course, and what is answered when a host call
// or a parameter fails. Coordinates win over the length as soon as there are two points; with
// fewer, the length and angle are used.
TEST_F(GridCommandsTest, LinesOfOneGridElement) {
    struct Case {
        const char* name;
        std::string project;
        std::vector<TavroTest::Fault> faults;
        std::string answer;
        std::string warning;
    };
    const std::string fromReference = Line("[1000.0,2000.0,0.0]", "[13000.0,2000.0,0.0]");
    // The survey point is subtracted before the change to millimetres: x goes from 1 - 10 = -9 m
    // to 13 - 10 = 3 m, and y is 2 - 20 = -18 m.
    const std::string shifted = Line("[-9000.0,-18000.0,0.0]", "[3000.0,-18000.0,0.0]");
    // In the quarter turn, x ends at 1000.0000000000007 because the cosine of pi/2 is about
    // 6.1e-17 in a double, and 12 m times that is some 7e-13 mm. In the four-point case the
    // coordinates are plan points, not offsets from G1: [0,0] becomes (-10000, -20000) and G1's
    // own position (1, 2) plays no part. A geolocation that cannot be read means no shift, without
    // a warning.
    const Case cases[] = {
        {"the reference point, along the angle", GridProject(kLength12), {}, Group(fromReference), ""},
        {"the position when the reference point cannot be had, shifted by the geolocation",
         GridProject(kLength12, kShifted),
         {{"ACAPI_Element_NeigToCoord", "G1"}},
         Group(shifted),
         ""},
        // Both ways to the start point are in the same shifted plan.
        {"the reference point, shifted by the geolocation",
         GridProject(kLength12, kShifted),
         {},
         Group(shifted),
         ""},
        {"a quarter turn runs along y",
         GridProject(kLength12 + R"(,"angle":1.5707963267948966)"),
         {},
         Group(Line("[1000.0,2000.0,0.0]", "[1000.0000000000007,14000.0,0.0]")),
         ""},
        {"the elevation is the height",
         GridProject(kLength12 + R"(,"elevation":0.25)"),
         {{"ACAPI_Element_NeigToCoord", "G1"}},
         Group(Line("[1000.0,2000.0,250.0]", "[13000.0,2000.0,250.0]")),
         ""},
        // The memo's entry 0 is its placeholder, not a point of the list.
        {"a coordinate list of 4 points gives 3 lines, the length unused",
         GridProject(kLength12 + R"(,"elevation":0.5,"coordinates":[[0,0],[4,0],[4,3],[0,3]])", kShifted),
         {},
         Group(Line("[-10000.0,-20000.0,500.0]", "[-6000.0,-20000.0,500.0]") + "," +
               Line("[-6000.0,-20000.0,500.0]", "[-6000.0,-17000.0,500.0]") + "," +
               Line("[-6000.0,-17000.0,500.0]", "[-10000.0,-17000.0,500.0]")),
         ""},
        {"a coordinate list of one point leaves the angle rule",
         GridProject(kLength12 + R"(,"coordinates":[[7,7]])"),
         {},
         Group(fromReference),
         ""},
        {"a length of 0 and no coordinates",
         GridProject(R"("parameters":{"AC_Length":{"type":"length","value":0}})"),
         {},
         kEmptyGroup,
         "Grid length parameter not found or invalid, and no coordinate data available"},
        {"no length parameter",
         GridProject(R"("parameters":{"ac_length":12})"),
         {},
         kEmptyGroup,
         "Grid length parameter not found or invalid, and no coordinate data available"},
        {"a length that is a text",
         GridProject(R"("parameters":{"AC_Length":"12"})"),
         {},
         kEmptyGroup,
         "Grid length parameter not found or invalid, and no coordinate data available"},
        {"no parameters", GridProject(""), {}, kEmptyGroup, "Grid element has no parameters"},
        {"the element cannot be read",
         GridProject(kLength12),
         {{"ACAPI_Element_Get", nullptr, 2}},
         kEmptyGroup,
         "Failed to get grid element"},
        {"the memo cannot be read",
         GridProject(kLength12),
         {{"ACAPI_Element_GetMemo", "G1"}},
         kEmptyGroup,
         "Failed to get element memo"},
        {"the geolocation cannot be read",
         GridProject(kLength12, kShifted),
         {{"ACAPI_GeoLocation_GetGeoLocation", nullptr, 1}},
         Group(fromReference),
         ""},
    };
    for (const Case& c : cases) {
        // Without the reset, log lines of an earlier case would still be there and break the
        // checks on the log below.
        HostDriver::ResetHost();
        OpenProject(c.project);
        Inject(c.faults);
        EXPECT_EQ(Json(JSCommands::GridCommands::GetGridlines(GS::Ref<JS::Base>())), c.answer) << c.name;
        // A successful export also writes an info line, so here only the absence of warnings is
        // checked; the wording of that line is checked in the next test. When a warning is
        // expected, it must be the only line, which also shows that no info line follows a
        // failure.
        if (c.warning.empty())
            EXPECT_THAT(LinesOf("GridCommands"),
                        testing::Not(testing::Contains(testing::HasSubstr("WARNING"))))
                << c.name;
        else
            EXPECT_THAT(LinesOf("GridCommands"),
                        ElementsAre("[WARNING] GridCommands: Failed to extract grid lines: " + c.warning))
                << c.name;
        // Checked after the failing cases too, so an early return must release the memo and other
        // host objects just as the normal path does.
        EXPECT_EQ(HostDriver::LiveMemoryBlocks(), 0u) << c.name;
        EXPECT_EQ(HostDriver::HeldHostObjects(), 0u) << c.name;
    }
}

// The answer follows the order of the selection, not of the project: G2 comes before G1. G2 gives
// one line from its length, and G1 gives two from its three coordinates, hence 3 lines from 2
// elements. AC_Length is a bare number here, which is accepted like the typed form above.
TEST_F(GridCommandsTest, OnlySelectedGridElementsCountAndTheInfoLineCountsLinesThenElements) {
    OpenProject(R"({"elements":[
        {"type":"object","id":"G1","position":[0,0],"part":"Door","variation":"GREL",
         "parameters":{"AC_Length":3},"coordinates":[[0,0],[1,0],[2,0]]},
        {"type":"object","id":"O1","position":[0,0],"part":"Door","variation":"OTHR","parameters":{"AC_Length":3}},
        {"type":"wall","id":"W1","begin":[0,0],"end":[4,0],"thickness":0.2},
        {"type":"object","id":"G2","position":[5,0],"part":"Door","variation":"GREL","parameters":{"AC_Length":2}}],
      "selection":["O1","G2","W1","G1"]})");
    EXPECT_EQ(JSCommands::GridCommands::GetSelectedGridElements().GetSize(), 2u);
    std::string answer = Json(JSCommands::GridCommands::GetGridlines(GS::Ref<JS::Base>()));
    EXPECT_EQ(answer, Group(Line("[5000.0,0.0,0.0]", "[7000.0,0.0,0.0]") + "," +
                            Line("[0.0,0.0,0.0]", "[1000.0,0.0,0.0]") + "," +
                            Line("[1000.0,0.0,0.0]", "[2000.0,0.0,0.0]")));
    EXPECT_THAT(LinesOf("GridCommands"),
                ElementsAre("[INFO] GridCommands: Retrieved 3 grid line(s) from 2 grid element(s)"));

    // Nothing to export: the empty group, and not a line in the report.
    HostDriver::ResetHost();
    // The variation is a number instead of a text, so the object does not count as a grid element
    // and causes no error.
    OpenProject(R"({"elements":[{"type":"object","id":"O1","position":[0,0],"part":"Door","variation":7}],
                    "selection":["O1"]})");
    EXPECT_EQ(Json(JSCommands::GridCommands::GetGridlines(GS::Ref<JS::Base>())), kEmptyGroup);
    EXPECT_THAT(ReportTexts(), IsEmpty());
}

// 1e308 is still finite in metres, but a thousand times that exceeds the largest double, about
// 1.8e308. Only G1's line is dropped; G2's is still exported, and the info line goes on counting
// both elements.
TEST_F(GridCommandsTest, ALineThatIsNotFiniteInMillimetresIsLeftOutWithAWarning) {
    OpenProject(R"({"elements":[
        {"type":"object","id":"G1","position":[0,0],"part":"Door","variation":"GREL","parameters":{"AC_Length":1e308}},
        {"type":"object","id":"G2","position":[0,0],"part":"Door","variation":"GREL","parameters":{"AC_Length":1}}],
      "selection":["G1","G2"]})");
    EXPECT_EQ(Json(JSCommands::GridCommands::GetGridlines(GS::Ref<JS::Base>())),
              Group(Line("[0.0,0.0,0.0]", "[1000.0,0.0,0.0]")));
    EXPECT_THAT(
        LinesOf("GridCommands"),
        ElementsAre(
            "[WARNING] GridCommands: Skipped a polyline with a coordinate that is not a finite number",
            "[INFO] GridCommands: Retrieved 1 grid line(s) from 2 grid element(s)"));
}

// No project is needed, since the first selection read already fails. The code in the logged line
// is the APIERR_GENERAL injected here.
TEST_F(GridCommandsTest, AFailedSelectionReadIsLoggedAndAnswersTheEmptyGroup) {
    HostDriver::FailNthCall("ACAPI_Selection_Get", 1, APIERR_GENERAL);
    EXPECT_EQ(Json(JSCommands::GridCommands::GetGridlines(GS::Ref<JS::Base>())), kEmptyGroup);
    EXPECT_THAT(LinesOf("GridCommands"),
                ElementsAre("[ERROR] GridCommands: ACAPI_Selection_Get failed (code: -2130313215)"));
}

} // namespace
