/*
 * Checks how selected walls are sorted into stories by the outline that holds them. Stories arrive
 * as JSON in millimetres, walls come from the host's selection in metres, and the answer lists the
 * walls per story in millimetres again. Most tests build a project and a story list from short
 * helpers and then compare the full reply or a compact summary of its groups. Stories are read
 * before the selection, so errors in the input win over a missing selection.
 */
#include "Commands/StoryWallCommands.hpp"

#include "CommandTest.hpp"

#include <rapidjson/document.h>

#include <algorithm>
#include <array>

namespace {

using StoryWallCommandsTest = TavroTest::CommandTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string Envelope(const std::string& error) {
    return R"({"success":false,"error":")" + error + "\"}";
}
const std::string kNoWall = Envelope("No wall elements selected. Please select at least one wall.");

// A story with an outline of the points (millimetres).
std::string Story(const std::string& id, const std::string& points) {
    return R"({"id":")" + id + R"(","exteriorPolygon":{"polylines":[{"points":[)" + points + "]}]}}";
}
// The square from (x0, y0) to (x1, y1).
std::string Square(const std::string& id, int x0, int y0, int x1, int y1) {
    // The corners run counter-clockwise from (x0, y0), and the outline is not closed by repeating
    // the first point.
    auto p = [](int x, int y) { return "[" + std::to_string(x) + "," + std::to_string(y) + "]"; };
    return Story(id, p(x0, y0) + "," + p(x1, y0) + "," + p(x1, y1) + "," + p(x0, y1));
}

// Walls (metres) given as [begin x, begin y, end x, end y], all selected in order.
std::string WallProject(const std::vector<std::array<double, 4>>& walls) {
    std::string elements;
    std::string selection;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const auto& w = walls[i];
        // Ids follow the position in the list, W1 for the first wall. The quotes belong to the id
        // because it goes into both the elements and the selection.
        std::string id = "\"W" + std::to_string(i + 1) + "\"";
        // std::to_string writes fixed notation with six decimals. Coordinates that need more
        // digits must be written out as JSON, as the test on decimals does.
        elements += (i ? "," : "") + std::string(R"({"type":"wall","id":)") + id + R"(,"begin":[)" +
                    std::to_string(w[0]) + "," + std::to_string(w[1]) + R"(],"end":[)" +
                    std::to_string(w[2]) + "," + std::to_string(w[3]) + R"(],"thickness":0.3})";
        selection += (i ? "," : "") + id;
    }
    return R"({"elements":[)" + elements + R"(],"selection":[)" + selection + "]}";
}

std::string Answer(const std::string& argument) {
    GS::Ref<JS::Base> value(
        new JS::Value(GS::UniString(argument.c_str(), static_cast<USize>(argument.size()), CC_UTF8)));
    GS::Ref<JS::Base> answer = JSCommands::StoryWallCommands::GetStoryWalls(value);
    auto text = GS::DynamicCast<JS::Value>(answer);
    return text == nullptr ? "(no text)" : std::string(text->GetString().ToCStr(0, MaxUSize, CC_UTF8).Get());
}

// The groups of an answer as "id:wall,wall ...", each wall by its begin x in metres.
std::string Groups(const std::string& answer) {
    rapidjson::Document doc;
    doc.Parse(answer.c_str());
    // An error reply has no storyWalls, so it comes back whole behind a marker and a failed
    // comparison shows its text.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("storyWalls"))
        return "(not an answer) " + answer;
    std::string summary;
    for (const auto& group : doc["storyWalls"].GetArray()) {
        summary += (summary.empty() ? "" : " ") + std::string(group["storyId"].GetString()) + ":";
        std::string walls;
        for (const auto& segment : group["segments"].GetArray())
            walls +=
                (walls.empty() ? "" : ",") +
                std::to_string(static_cast<int>(segment["lineSegment"]["points"][0][0].GetDouble() / 1000));
        summary += walls;
        // The count is added only when it disagrees with the number of segments, so each expected
        // summary also checks wallCount.
        if (group["wallCount"].GetInt() != static_cast<int>(group["segments"].Size()))
            summary += "(count " + std::to_string(group["wallCount"].GetInt()) + ")";
    }
    return summary;
}

TEST_F(StoryWallCommandsTest, TheInputsShapes) {
    OpenProject(WallProject({{1, 2, 4, 2}}));
    // The wall from (1, 2) to (4, 2) m comes back with its coordinates times 1000, and its
    // thickness of 0.3 m as a width of 300.
    const std::string inA =
        R"({"success":true,"storyWalls":[{"storyId":"A","wallCount":1,"segments":[{"lineSegment":{"type":"line_segment",)"
        R"("points":[[1000.0,2000.0],[4000.0,2000.0]]},"geometry":{"type":"simple","width":300.0}}]}]})";
    const std::string a = Square("A", 0, 0, 10000, 10000);
    const std::string noStory = Envelope("No valid stories with exterior polygons found in input");
    const std::string wrongRoot = Envelope("Expected JSON array of stories or object with 'value' array");
    // The root may be an array or an object with a value array. A bare string is valid JSON but
    // gets the parse error all the same. A story counts only with a string id and an outline of at
    // least three usable points; others are dropped, and the error comes only when none is left.
    const std::pair<std::string, std::string> cases[] = {
        {"[" + a + "]", inA},
        {R"({"value":[)" + a + "]}", inA},
        {"", Envelope("Expected non-empty JSON parameter with story data")},
        {"stories", Envelope("JSON parse error: Unspecific syntax error.")},
        {"\"A\"", Envelope("JSON parse error: Unspecific syntax error.")},
        {"[", Envelope("JSON parse error: Invalid value.")},
        {R"({"stories":[]})", wrongRoot},
        {R"({"value":{}})", wrongRoot},
        {"[]", noStory},
        {R"([3,"A",null])", noStory},
        {R"([{"id":1,"exteriorPolygon":{"polylines":[{"points":[[0,0],[9000,0],[0,9000]]}]}}])", noStory},
        {R"([{"id":"A","exteriorPolygon":[]}])", noStory},
        {R"([{"id":"A","exteriorPolygon":{"polylines":[]}}])", noStory},
        {R"([{"id":"A","exteriorPolygon":{"polylines":[[0,0]]}}])", noStory},
        {R"([{"id":"A","exteriorPolygon":{"polylines":[{"points":{}}]}}])", noStory},
        {"[" + Story("A", "[0,0],[9000,0]") + "]", noStory},
        // Point entries that are no arrays of two numbers at least are left out; more numbers are ignored.
        {"[" + Story("A", R"([0,0],5,[1],["x",4],[null,null],[10000,0,7],[10000,10000,"z"],[0,10000])") + "]",
         inA},
        {"[" + Story("A", R"([0,0],[1],["x",4],[10000,0])") + "]", noStory},
        // Stories are read before the selection.
        {"[" + Square("B", 50000, 50000, 60000, 60000) + "," + a + "]", inA},
    };
    for (const auto& [argument, answer] : cases)
        EXPECT_EQ(Answer(argument), answer) << argument;

    HostDriver::SetSelection({});
    EXPECT_EQ(Answer("[" + a + "]"), kNoWall);
    // The selection is empty here too, yet the reply names the stories.
    EXPECT_EQ(Answer("[]"), noStory);
    // A selection without a wall gets the same reply as an empty one.
    OpenProject(R"({"elements":[{"type":"line","id":"L1","begin":[0,0],"end":[1,0]}],"selection":["L1"]})");
    EXPECT_EQ(Answer("[" + a + "]"), kNoWall);
}

TEST_F(StoryWallCommandsTest, EachWallGoesToTheFirstOutlineHoldingItsMidpointBeginOrEnd) {
    // A covers x from 0 to 10 m and B from 5 to 20 m, so walls between 5 and 10 m lie in both and
    // the order of the stories decides.
    const std::string a = Square("A", 0, 0, 10000, 10000);
    const std::string b = Square("B", 5000, 0, 20000, 10000);
    struct Case {
        const char* name;
        std::vector<std::array<double, 4>> walls;
        std::string stories;
        std::string groups;
    };
    // For the wall from x = 9 to 31, the midpoint 20 lies in D, but A comes first and holds the
    // begin point, so the wall goes to A. In the case with two outlines called A, the wall at 31
    // lies in C and in the second A and goes to C, which is listed earlier.
    const Case cases[] = {
        {"the midpoint", {{1, 1, 3, 1}}, a, "A:1"},
        {"the begin point only", {{9, 1, 30, 1}}, a, "A:9"},
        {"the end point only", {{-30, 1, 1, 1}}, a, "A:-30"},
        {"the first of two overlapping outlines", {{6, 1, 8, 1}}, a + "," + b, "A:6"},
        {"the second outline, listed first", {{6, 1, 8, 1}}, b + "," + a, "B:6"},
        {"the midpoint wins over the begin point", {{1, 1, 18, 1}}, a + "," + b, "A:1"},
        // The outlines are gone through in order, each tested with all three points.
        {"an earlier outline holding the begin point wins over a later one holding the midpoint",
         {{9, 1, 31, 1}},
         a + "," + Square("D", 15000, 0, 30000, 10000),
         "A:9"},
        {"outside every outline", {{30, 30, 40, 30}}, a, "unassigned:30"},
        {"groups in the order of their first wall",
         {{30, 30, 40, 30}, {15, 1, 16, 1}, {1, 1, 2, 1}, {50, 50, 60, 50}, {17, 1, 18, 1}},
         a + "," + b,
         "unassigned:30,50 B:15,17 A:1"},
        {"outlines of one id share a group",
         {{1, 1, 2, 1}, {31, 1, 32, 1}, {3, 1, 4, 1}},
         a + "," + Square("C", 20000, 0, 40000, 10000) + "," + Square("A", 30000, 0, 35000, 5000),
         "A:1,3 C:31"},
        {"ids beyond ASCII come back unchanged",
         {{1, 1, 2, 1}},
         Square("\u00c9tage \u4e00", 0, 0, 10000, 10000),
         "\u00c9tage \u4e00:1"},
    };
    for (const Case& c : cases) {
        // The log is compared as a whole below, so lines of the previous case must not remain.
        HostDriver::ResetHost();
        OpenProject(WallProject(c.walls));
        EXPECT_EQ(Groups(Answer("[" + c.stories + "]")), c.groups) << c.name;
        // The summary has one colon per group and the ids contain none, so counting colons gives
        // the number of groups.
        const auto groups = std::count(c.groups.begin(), c.groups.end(), ':');
        EXPECT_THAT(LinesOf("StoryWallCommands"),
                    ElementsAre("[INFO] StoryWallCommands: Grouped " + std::to_string(c.walls.size()) +
                                " wall(s) into " + std::to_string(groups) + " story group(s)"))
            << c.name;
    }
}

TEST_F(StoryWallCommandsTest, TheEdgeRuleOfThePointInPolygonTest) {
    GS::Array<std::pair<double, double>> square;
    for (auto p : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        square.Push(p);
    struct Case {
        double x, y;
        bool inside;
    };
    // Points on the left and lower edges count as inside, those on the right and upper edges as
    // outside. Two squares side by side thus never both claim a point on their common edge: (10,
    // 5) is outside here and would be inside a neighbour that starts at x = 10.
    const Case cases[] = {
        {5, 5, true},   {0, 5, true},   {5, 0, true},    {10, 5, false}, {5, 10, false}, {0, 0, true},
        {10, 0, false}, {0, 10, false}, {10, 10, false}, {-1, 5, false}, {11, 5, false}, {5, -0.001, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JSCommands::StoryWallCommands::IsPointInPolygon(c.x, c.y, square), c.inside)
            << c.x << "," << c.y;

    // Fewer than three points enclose nothing, so even a point equal to one of the two corners is
    // outside.
    GS::Array<std::pair<double, double>> two;
    two.Push({0.0, 0.0});
    two.Push({10.0, 10.0});
    EXPECT_FALSE(JSCommands::StoryWallCommands::IsPointInPolygon(0.0, 0.0, two));
}

TEST_F(StoryWallCommandsTest, NumbersAreWrittenWithTenDecimalsAtMost) {
    // In millimetres the begin point is 0.333333333333333 and 2000.000000000001. Cut to ten
    // decimals these become 0.3333333333 and 2000.0, a whole number keeping one decimal. The end x
    // of 0.00225 m becomes 2.25 without trailing zeros.
    OpenProject(R"({"elements":[{"type":"wall","id":"W1","begin":[0.000333333333333333,2.000000000000001],
                    "end":[0.00225,2],"thickness":0.25}],"selection":["W1"]})");
    EXPECT_EQ(
        Answer("[" + Square("A", 0, 0, 10000, 10000) + "]"),
        R"({"success":true,"storyWalls":[{"storyId":"A","wallCount":1,"segments":[{"lineSegment":{"type":"line_segment",)"
        R"("points":[[0.3333333333,2000.0],[2.25,2000.0]]},"geometry":{"type":"simple","width":250.0}}]}]})");
}

TEST_F(StoryWallCommandsTest, AWallThatIsNotFiniteInMillimetresIsLeftOutWithAWarning) {
    // 1e306 m is a finite double, but times 1000 it overflows to infinity, which JSON cannot
    // express. The wall begins inside A, so if it were not skipped the summary would be "A:1,1".
    OpenProject(WallProject({{1, 1, 1e306, 1}, {1, 1, 2, 1}}));
    std::string answer = Answer("[" + Square("A", 0, 0, 10000, 10000) + "]");
    EXPECT_EQ(Groups(answer), "A:1");
    EXPECT_THAT(
        LinesOf("StoryWallCommands"),
        ElementsAre(
            "[WARNING] StoryWallCommands: Skipped a wall with a coordinate that is not a finite number",
            "[INFO] StoryWallCommands: Grouped 1 wall(s) into 1 story group(s)"));
}

TEST_F(StoryWallCommandsTest, AFailedSelectionReadIsLoggedAndAnswersTheNoWallText) {
    OpenProject(WallProject({{1, 1, 2, 1}}));
    HostDriver::FailNthCall("ACAPI_Selection_Get", 1, APIERR_GENERAL);
    // The page is told only that no wall is selected, so the host's code can be found in the log
    // alone.
    EXPECT_EQ(Answer("[" + Square("A", 0, 0, 10000, 10000) + "]"), kNoWall);
    EXPECT_THAT(LinesOf("StoryWallCommands"),
                ElementsAre("[ERROR] StoryWallCommands: ACAPI_Selection_Get failed (code: -2130313215)"));
    // The failure is logged once, under the command's own tag and not a second time under a
    // general one.
    EXPECT_THAT(LinesOf("API"), IsEmpty());
}

} // namespace
