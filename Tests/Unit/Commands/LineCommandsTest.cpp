#include "Commands/LineCommands.hpp"

#include "CommandTest.hpp"

#include <optional>

namespace {

using LineCommandsTest = TavroTest::CommandTest;
using ::testing::ElementsAre;

using TavroTest::PolylineText;

std::string Group(const std::string& items) {
    return TavroTest::GroupText("centerline", items);
}
std::string ErrorObject(const std::string& error) {
    return R"({"error":")" + error + R"(","success":0})";
}

// A basement (index -1, level -3), the ground floor at 0.5 and two stories above; the selected
// elements, in order.
std::string LineProject(const std::string& elements, const std::string& selection,
                        const std::string& extra = "") {
    return R"({"stories":{"first":-1,"list":[{"level":-3},{"level":0.5},{"level":3},{"level":6}]},)" + extra +
           R"("elements":[)" + elements + R"(],"selection":[)" + selection + "]}";
}
const std::string kLine = R"({"type":"line","id":"L1","story":0,"begin":[0,0],"end":[5,0]})";
const std::string kPolyline = R"({"type":"polyline","id":"P1","points":[[1,1],[2,1]]})";

TEST_F(LineCommandsTest, GeometryOfLinesAndPolylines) {
    using Entries = std::vector<API_Coord>;
    struct Case {
        const char* name;
        std::string project;
        std::vector<TavroTest::Fault> faults;
        std::string answer;
        std::vector<std::string> lines; // under "LineCommands"
        // P1's memo entries as the host hands them out, when set (none: no coordinate handle).
        std::optional<Entries> polylineMemo = std::nullopt;
    };
    const Case cases[] = {
        // Every story's level is looked up, the ground floor's as well.
        {"a line on the ground floor",
         LineProject(kLine, R"("L1")"),
         {},
         Group(PolylineText("[0.0,0.0,500.0],[5000.0,0.0,500.0]")),
         {"[INFO] LineCommands: Retrieved 1 line segment(s) from 1 line(s)"}},
        {"a line on story 1",
         LineProject(R"({"type":"line","id":"L1","story":1,"begin":[0,0],"end":[5,0]})", R"("L1")"),
         {},
         Group(PolylineText("[0.0,0.0,3000.0],[5000.0,0.0,3000.0]")),
         {"[INFO] LineCommands: Retrieved 1 line segment(s) from 1 line(s)"}},
        {"a line in the basement",
         LineProject(R"({"type":"line","id":"L1","story":-1,"begin":[0,0],"end":[5,0]})", R"("L1")"),
         {},
         Group(PolylineText("[0.0,0.0,-3000.0],[5000.0,0.0,-3000.0]")),
         {"[INFO] LineCommands: Retrieved 1 line segment(s) from 1 line(s)"}},
        {"the stories cannot be read: height 0",
         LineProject(kLine, R"("L1")"),
         {{"ACAPI_ProjectSetting_GetStorySettings", nullptr, 1}},
         Group(PolylineText("[0.0,0.0,0.0],[5000.0,0.0,0.0]")),
         {"[INFO] LineCommands: Retrieved 1 line segment(s) from 1 line(s)"}},
        {"shifted by the geolocation",
         LineProject(kLine, R"("L1")", R"("geolocation":{"surveyPoint":[1,-2,9]},)"),
         {},
         Group(PolylineText("[-1000.0,2000.0,500.0],[4000.0,2000.0,500.0]")),
         {"[INFO] LineCommands: Retrieved 1 line segment(s) from 1 line(s)"}},
        // The memo's entry 0 is its placeholder; the four points make one polyline.
        {"a polyline of four points on story 2",
         LineProject(R"({"type":"polyline","id":"P1","story":2,"points":[[1,1],[2,1],[2,2],[1,2]]})",
                     R"("P1")"),
         {},
         Group(PolylineText(
             "[1000.0,1000.0,6000.0],[2000.0,1000.0,6000.0],[2000.0,2000.0,6000.0],[1000.0,2000.0,6000.0]")),
         {"[INFO] LineCommands: Retrieved 1 line segment(s) from 1 line(s)"}},
        // Three entries, the fewest that make a polyline: the placeholder and two points.
        {"a polyline of two points",
         LineProject(R"({"type":"polyline","id":"P1","story":1,"points":[[1,1],[2,1]]})", R"("P1")"),
         {},
         Group(PolylineText("[1000.0,1000.0,3000.0],[2000.0,1000.0,3000.0]")),
         {"[INFO] LineCommands: Retrieved 1 line segment(s) from 1 line(s)"}},
        // Memos the host hands out as they are: fewer than 3 entries, or no coordinate handle.
        {"a polyline memo of the placeholder and one point",
         LineProject(kPolyline, R"("P1")"),
         {},
         ErrorObject("Failed to extract geometry from any line elements"),
         {"[WARNING] LineCommands: Failed to extract line geometry: Polyline has insufficient coordinates"},
         Entries{{0, 0}, {1, 1}}},
        {"a polyline memo of the placeholder alone, beside a line",
         LineProject(kLine + "," + kPolyline, R"("P1","L1")"),
         {},
         Group(PolylineText("[0.0,0.0,500.0],[5000.0,0.0,500.0]")),
         {"[WARNING] LineCommands: Failed to extract line geometry: Polyline has insufficient coordinates",
          "[INFO] LineCommands: Retrieved 1 line segment(s) from 2 line(s)"},
         Entries{{0, 0}}},
        {"a polyline memo without coordinates, beside a line",
         LineProject(kLine + "," + kPolyline, R"("P1","L1")"),
         {},
         Group(PolylineText("[0.0,0.0,500.0],[5000.0,0.0,500.0]")),
         {"[WARNING] LineCommands: Failed to extract line geometry: Polyline has no coordinates",
          "[INFO] LineCommands: Retrieved 1 line segment(s) from 2 line(s)"},
         Entries()},
        {"a polyline whose memo cannot be read, beside a line",
         LineProject(kLine + R"(,{"type":"polyline","id":"P1","points":[[1,1],[2,1]]})", R"("P1","L1")"),
         {{"ACAPI_Element_GetMemo", "P1"}},
         Group(PolylineText("[0.0,0.0,500.0],[5000.0,0.0,500.0]")),
         {"[WARNING] LineCommands: Failed to extract line geometry: Failed to get element memo: error code "
          "-2130313215",
          "[INFO] LineCommands: Retrieved 1 line segment(s) from 2 line(s)"}},
        {"the only line cannot be read",
         LineProject(kLine, R"("L1")"),
         {{"ACAPI_Element_Get", nullptr, 2}},
         ErrorObject("Failed to extract geometry from any line elements"),
         {"[WARNING] LineCommands: Failed to extract line geometry: Failed to get element: error code "
          "-2130313215"}},
        // 1e306 m is no number in millimetres.
        {"a line that is not finite in millimetres",
         LineProject(R"({"type":"line","id":"L1","begin":[0,0],"end":[1e306,0]})", R"("L1")"),
         {},
         ErrorObject("Failed to extract geometry from any line elements"),
         {"[WARNING] LineCommands: Skipped a polyline with a coordinate that is not a finite number"}},
        {"a zone is not a line",
         LineProject(R"({"type":"zone","id":"Z1","outline":[[0,0],[1,0],[1,1]]})", R"("Z1")"),
         {},
         ErrorObject("No line elements selected. Please select at least one line or polyline."),
         {}},
        {"the selection cannot be read",
         LineProject(kLine, R"("L1")"),
         {{"ACAPI_Selection_Get", nullptr, 1}},
         ErrorObject("No line elements selected. Please select at least one line or polyline."),
         {"[ERROR] LineCommands: ACAPI_Selection_Get failed (code: -2130313215)"}},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        OpenProject(c.project);
        Inject(c.faults);
        if (c.polylineMemo) {
            ASSERT_TRUE(HostDriver::SetMemoCoordinates(HostDriver::ElementId("P1"), *c.polylineMemo)) << c.name;
        }
        EXPECT_EQ(Json(JSCommands::LineCommands::GetCenterlines(GS::Ref<JS::Base>())), c.answer) << c.name;
        EXPECT_EQ(LinesOf("LineCommands"), c.lines) << c.name;
        EXPECT_EQ(HostDriver::LiveMemoryBlocks(), 0u) << c.name;
    }
}

// Calls the extraction of a single element directly, because a zone is filtered out of the
// selection and would not get that far through GetCenterlines.
TEST_F(LineCommandsTest, OneGeometryCallPerElementEmptiesWhatItIsGiven) {
    OpenProject(LineProject(R"({"type":"zone","id":"Z1","outline":[[0,0],[1,0],[1,1]]})", ""));
    // Both outputs are filled beforehand: if the call merely left them alone, the old polyline or
    // the text "old" would remain and the checks would fail. Callers can thus reuse the same
    // variables from one element to the next.
    Polylines lines;
    lines.Push(GS::Array<API_Coord3D>());
    GS::UniString error("old");
    JSCommands::LineCommands::ExtractLineGeometry(HostDriver::ElementId("Z1"), lines, error);
    EXPECT_TRUE(lines.IsEmpty());
    EXPECT_EQ(error, GS::UniString("Unsupported element type: 17"));
}

} // namespace
