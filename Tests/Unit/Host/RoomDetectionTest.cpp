#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"
#include "ProjectGenerator.hpp"
#include "ProjectText.hpp"

#include "ACAPinc.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::HasSubstr;
using RoomDetection = TavroTest::HostTest;
using Contours = std::vector<std::vector<API_Coord>>;

struct Wall {
    API_Coord begin {}, end {};
    double thickness = 0.2;
    int story = 0;
};

// Six significant digits, with an exponent where needed, so 1e300 becomes 1e+300, which is still a
// JSON number. The longest result, such as -1.23457e+308, fits the buffer easily.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// Gives the entries without the surrounding brackets, so a caller can place them in an array of
// its own. The walls get no id, and an empty list gives an empty text.
std::string WallsJson(const std::vector<Wall>& walls) {
    std::string json;
    for (const Wall& w : walls)
        json += std::string(json.empty() ? "" : ",") + R"({"type":"wall","story":)" +
                std::to_string(w.story) + R"(,"begin":[)" + Num(w.begin.x) + "," + Num(w.begin.y) +
                R"(],"end":[)" + Num(w.end.x) + "," + Num(w.end.y) + R"(],"thickness":)" + Num(w.thickness) +
                "}";
    return json;
}

using TavroTest::OpenTextOrFail;

// Opens two stories, so that a wall can stand on story 1 while the zone is made on story 0. The
// text in more follows the elements array directly and must therefore begin with a comma.
void OpenWalls(const std::vector<Wall>& walls, const std::string& more = "") {
    OpenTextOrFail(R"({"stories":{"list":[{"level":0},{"level":3}]},"elements":[)" + WallsJson(walls) + "]" +
                   more + "}");
}

// An automatic zone as the add-on makes it: from the defaults, polygon handles released, manual
// flag off, both points at the click.
struct AutoZone {
    GSErrCode code = NoError;
    // Stays null if the command fails.
    API_Guid guid = APINULLGuid;
    Contours contours; // read back through the memo, without closing points
    // Taken from the record that the creation filled in, not computed from the contours, so tests
    // can check the two against each other.
    double area = 0.0;
};

AutoZone CreateAutoZone(API_Coord at, bool referenceLine) {
    AutoZone result;
    result.code = ACAPI_CallUndoableCommand(GS::UniString("Auto Zone"), [&]() -> GSErrCode {
        API_Element zone {};
        zone.header.type.typeID = API_ZoneID;
        API_ElementMemo memo {};
        if (GSErrCode err = ACAPI_Element_GetDefaults(&zone, &memo))
            return err;
        for (GSHandle* h :
             {reinterpret_cast<GSHandle*>(&memo.coords), reinterpret_cast<GSHandle*>(&memo.pends),
              reinterpret_cast<GSHandle*>(&memo.parcs)})
            BMKillHandle(h);
        zone.zone.manual = false;
        zone.zone.refLineFlag = referenceLine;
        zone.zone.pos = zone.zone.refPos = at;
        GSErrCode err = ACAPI_Element_Create(&zone, &memo);
        ACAPI_DisposeElemMemoHdls(&memo);
        if (err == NoError)
            result.guid = zone.header.guid;
        return err;
    });
    if (result.code != NoError)
        return result;
    API_ElementMemo memo {};
    EXPECT_EQ(ACAPI_Element_GetMemo(result.guid, &memo, APIMemoMask_Polygon), NoError);
    Int32 coords = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) / 16;
    Int32 ends = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) / 4;
    EXPECT_EQ((*memo.pends)[0], 0);
    EXPECT_EQ((*memo.pends)[ends - 1], coords - 1);
    for (Int32 k = 1; k < ends; ++k) {
        Int32 first = (*memo.pends)[k - 1] + 1, last = (*memo.pends)[k];
        EXPECT_EQ((*memo.coords)[first].x, (*memo.coords)[last].x) << "contour " << k << " is closed";
        EXPECT_EQ((*memo.coords)[first].y, (*memo.coords)[last].y) << "contour " << k << " is closed";
        result.contours.emplace_back((*memo.coords) + first, (*memo.coords) + last);
        double twiceArea = 0.0;
        for (Int32 i = first; i < last; ++i)
            twiceArea += (*memo.coords)[i].x * (*memo.coords)[i + 1].y - (*memo.coords)[i + 1].x * (*memo.coords)[i].y;
        result.area += (k == 1 ? 0.5 : -0.5) * std::fabs(twiceArea);
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return result;
}

// Corners are compared one by one, so the starting corner and the direction count: the same ring
// begun at another corner is different. In the tables below outlines run counterclockwise and
// holes clockwise.
bool Same(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > 1e-9 || std::fabs(a[i].y - b[i].y) > 1e-9)
            return false;
    return true;
}

std::string Text(const std::vector<API_Coord>& ring) {
    std::string text;
    for (const API_Coord& c : ring)
        text += "(" + Num(c.x) + " " + Num(c.y) + ")";
    return text;
}

// The coordinates are those of the reference lines, and each wall begins where the one before it
// ends. Half the thickness lies on either side, so a 4 by 3 rectangle leaves 3.8 by 2.8 inside.
std::vector<Wall> Rectangle(double x0, double y0, double x1, double y1, double thickness = 0.2) {
    return {{{x0, y0}, {x1, y0}, thickness},
            {{x1, y0}, {x1, y1}, thickness},
            {{x1, y1}, {x0, y1}, thickness},
            {{x0, y1}, {x0, y0}, thickness}};
}

// Takes the first list by value and appends to that copy, so a shared list such as shaft can be
// used in several cases.
std::vector<Wall> operator+(std::vector<Wall> a, const std::vector<Wall>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr GSErrCode kPolygonError = APIERR_IRREGULARPOLY;
// Both refusals carry the same error code, so only the text of the refusal tells a point in a wall
// from a point without a room.
constexpr const char* kInWall = "is inside a wall";
constexpr const char* kNoRoom = "no room encloses the point";

struct Expected {
    // The defaults let a refusal be written as its code alone. An outline or hole left empty is
    // not compared, which suits cases where the area and the number of contours say enough.
    Expected(GSErrCode code, double area = 0.0, std::size_t contours = 0, std::vector<API_Coord> outline = {},
             std::vector<API_Coord> firstHole = {})
        : code(code), area(area), contours(contours), outline(std::move(outline)),
          firstHole(std::move(firstHole)) {}
    GSErrCode code;
    double area;
    // Includes the outer outline, so a room with one hole has 2.
    std::size_t contours;
    std::vector<API_Coord> outline; // checked when given
    std::vector<API_Coord> firstHole;
};

TEST_F(RoomDetection, RoomsAreFoundByInnerEdgesAndByReferenceLines) {
    const std::vector<Wall> shaft = Rectangle(2, 1, 3, 2, 0.1);
    struct Case {
        const char* name;
        std::vector<Wall> walls;
        API_Coord at {};
        Expected inner, reference;
        const char* why = ""; // of a refusal
        int story = 0;        // of the walls
    };
    const Case cases[] = {
        {"rectangle",
         Rectangle(0, 0, 4, 3),
         {2, 1.5},
         {NoError, 3.8 * 2.8, 1, {{0.1, 0.1}, {3.9, 0.1}, {3.9, 2.9}, {0.1, 2.9}}},
         {NoError, 12, 1, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}}},
        {"L-shaped room",
         {{{0, 0}, {6, 0}},
          {{6, 0}, {6, 2}},
          {{6, 2}, {3, 2}},
          {{3, 2}, {3, 4}},
          {{3, 4}, {0, 4}},
          {{0, 4}, {0, 0}}},
         {1, 1},
         {NoError,
          5.8 * 1.8 + 2.8 * 2.0,
          1,
          {{0.1, 0.1}, {5.9, 0.1}, {5.9, 1.9}, {2.9, 1.9}, {2.9, 3.9}, {0.1, 3.9}}},
         {NoError, 18, 1, {{0, 0}, {6, 0}, {6, 2}, {3, 2}, {3, 4}, {0, 4}}}},
        {"column in the room (a short thick wall)",
         Rectangle(0, 0, 6, 4) + std::vector<Wall>{{{3, 2}, {3.4, 2}, 0.4}},
         {1, 1},
         {NoError, 5.8 * 3.8 - 0.16, 2, {}, {{3, 1.8}, {3, 2.2}, {3.4, 2.2}, {3.4, 1.8}}},
         {NoError, 24, 1, {{0, 0}, {6, 0}, {6, 4}, {0, 4}}}},
        {"shaft of walls in the room",
         Rectangle(0, 0, 6, 4) + shaft,
         {1, 1},
         {NoError, 5.8 * 3.8 - 1.1 * 1.1, 2, {}, {{1.95, 0.95}, {1.95, 2.05}, {3.05, 2.05}, {3.05, 0.95}}},
         {NoError, 23, 2, {}, {{2, 1}, {2, 2}, {3, 2}, {3, 1}}}},
        {"inside the shaft",
         Rectangle(0, 0, 6, 4) + shaft,
         {2.5, 1.5},
         {NoError, 0.9 * 0.9, 1, {{2.05, 1.05}, {2.95, 1.05}, {2.95, 1.95}, {2.05, 1.95}}},
         {NoError, 1, 1, {{2, 1}, {3, 1}, {3, 2}, {2, 2}}}},
        {"right neighbour of two rooms",
         Rectangle(0, 0, 8, 3) + std::vector<Wall>{{{4, 0}, {4, 3}}},
         {6, 1.5},
         {NoError, 3.8 * 2.8, 1, {{4.1, 0.1}, {7.9, 0.1}, {7.9, 2.9}, {4.1, 2.9}}},
         {NoError, 12, 1, {{4, 0}, {8, 0}, {8, 3}, {4, 3}}}},
        {"oblique wall",
         {{{0, 0}, {4, 0}}, {{4, 0}, {0, 3}}, {{0, 3}, {0, 0}}},
         {1, 1},
         {NoError, 0.5 * 3.6 * 2.7, 1, {{0.1, 0.1}, {3.7, 0.1}, {0.1, 2.8}}},
         {NoError, 6, 1, {{0, 0}, {4, 0}, {0, 3}}}},
        {"a wall ending free in the room",
         Rectangle(0, 0, 4, 3) + std::vector<Wall>{{{2, 0}, {2, 1.5}}},
         {1, 1},
         {NoError,
          3.8 * 2.8 - 0.2 * 1.4,
          1,
          {{0.1, 0.1}, {1.9, 0.1}, {1.9, 1.5}, {2.1, 1.5}, {2.1, 0.1}, {3.9, 0.1}, {3.9, 2.9}, {0.1, 2.9}}},
         {NoError, 12, 1, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}}},
        {"inside a wall", Rectangle(0, 0, 4, 3), {2, 0.05}, {kPolygonError}, {kPolygonError}, kInWall},
        {"on a reference line", Rectangle(0, 0, 4, 3), {2, 0}, {kPolygonError}, {kPolygonError}, kInWall},
        {"outside every room", Rectangle(0, 0, 4, 3), {10, 10}, {kPolygonError}, {kPolygonError}, kNoRoom},
        {"a room open on one side",
         {{{0, 0}, {4, 0}}, {{4, 0}, {4, 3}}, {{4, 3}, {0, 3}}},
         {2, 1.5},
         {kPolygonError},
         {kPolygonError},
         kNoRoom},
        {"walls of another story",
         Rectangle(0, 0, 4, 3),
         {2, 1.5},
         {kPolygonError},
         {kPolygonError},
         kNoRoom,
         1},
    };
    for (const Case& c : cases) {
        std::vector<Wall> walls = c.walls;
        for (Wall& w : walls)
            w.story = c.story;
        for (bool referenceLine : {false, true}) {
            const Expected& e = referenceLine ? c.reference : c.inner;
            std::string what = std::string(c.name) + (referenceLine ? " (reference line)" : " (inner edge)");
            HostDriver::ResetHost();
            OpenWalls(walls);
            AutoZone zone = CreateAutoZone(c.at, referenceLine);
            ASSERT_EQ(zone.code, e.code) << what;
            if (e.code != NoError) {
                EXPECT_EQ(HostDriver::ElementCount(), walls.size()) << what;
                EXPECT_THAT(HostDriver::Refusals().back(), HasSubstr(c.why)) << what;
                continue;
            }
            EXPECT_NEAR(zone.area, e.area, 1e-9) << what;
            ASSERT_EQ(zone.contours.size(), e.contours) << what;
            if (!e.outline.empty()) {
                EXPECT_TRUE(Same(zone.contours[0], e.outline)) << what << ": " << Text(zone.contours[0]);
            }
            if (!e.firstHole.empty()) {
                EXPECT_TRUE(Same(zone.contours[1], e.firstHole)) << what << ": " << Text(zone.contours[1]);
            }
        }
    }
}

TEST_F(RoomDetection, TheProjectsRoomsOverrideTheDetectionPerMethod) {
    OpenWalls(Rectangle(0, 0, 4, 3), R"(,"rooms":[
        {"at":[2,1.5],"method":"inner","fail":"0x81060001"},
        {"at":[9,9],"outline":[[8,8],[10,8],[10,10],[8,10]],"holes":[[[8.5,8.5],[8.5,9],[9,9.5]]]},
        {"at":[1,1],"method":"reference","fail":-2130313112}])");
    AutoZone inner = CreateAutoZone({2, 1.5}, false);
    EXPECT_EQ(inner.code, APIERR_GENERAL);
    EXPECT_THAT(HostDriver::Refusals().back(),
                HasSubstr("the project's rooms fail the inner edge detection"));
    EXPECT_EQ(CreateAutoZone({2, 1.5}, true).code, NoError); // detected: the entry is for the other method
    EXPECT_EQ(CreateAutoZone({1, 1}, true).code, APIERR_BADPARS);
    EXPECT_EQ(CreateAutoZone({1, 1}, false).code, NoError);
    for (bool referenceLine : {false, true}) {
        AutoZone given = CreateAutoZone({9, 9 + 1e-7}, referenceLine); // where no walls are
        ASSERT_EQ(given.code, NoError);
        ASSERT_EQ(given.contours.size(), 2u);
        EXPECT_TRUE(Same(given.contours[0], {{8, 8}, {10, 8}, {10, 10}, {8, 10}}));
        EXPECT_NEAR(given.area, 4 - 0.125, 1e-12);
    }
    EXPECT_EQ(CreateAutoZone({9, 9.001}, false).code, APIERR_IRREGULARPOLY); // not the entry's point
}

// Covers the way out and back in as well as the checks on reading. The second entry has no method
// in the text, and its dump spells out "both".
TEST_F(RoomDetection, TheRoomsSectionIsCheckedAndRoundTripsThroughTheDump) {
    const std::string rooms = R"({"rooms":[{"at":[1,2],"method":"both","fail":"0x81060069"},)"
                              R"({"at":[3,4],"outline":[[0,0],[1,0],[1,1]],"holes":[]}]})";
    OpenTextOrFail(rooms);
    std::string dump = HostDriver::DumpProject();
    EXPECT_THAT(dump, HasSubstr(R"({"at":[1,2],"method":"both","fail":"0x81060069"})"));
    EXPECT_THAT(dump, HasSubstr(R"({"at":[3,4],"method":"both","outline":[[0,0],[1,0],[1,1]],"holes":[]})"));
    OpenTextOrFail(dump);
    EXPECT_EQ(HostDriver::DumpProject(), dump);
    // Opening a project without rooms drops the earlier ones, and the dump then leaves the section
    // out altogether.
    OpenTextOrFail("{}");
    EXPECT_THAT(HostDriver::DumpProject(), ::testing::Not(HasSubstr("\"rooms\"")));

    struct Case {
        const char* room;
        const char* error;
    };
    // A failure as text needs the 0x prefix and must fit 32 bits: ten hexadecimal digits are
    // refused. "holes" belongs to an outline, so next to "fail" it is an unknown member.
    const Case cases[] = {
        {R"({"method":"inner","fail":1})", "rooms[0]: missing member \"at\""},
        {R"({"at":[1],"fail":1})", "rooms[0].at: must be a point [x, y]"},
        {R"({"at":[1,2],"method":"outer","fail":1})",
         "rooms[0].method: must be \"inner\", \"reference\" or \"both\""},
        {R"({"at":[1,2]})", "rooms[0]: a room has either \"fail\" or \"outline\""},
        {R"({"at":[1,2],"fail":1,"outline":[[0,0],[1,0],[1,1]]})", "rooms[0]: a room has either"},
        {R"({"at":[1,2],"fail":0})", "rooms[0].fail: a failure needs a code other than 0"},
        {R"({"at":[1,2],"fail":"81060069"})", "rooms[0].fail: must be a host error code"},
        {R"({"at":[1,2],"fail":"0x1810600690"})", "rooms[0].fail: must be a host error code"},
        {R"({"at":[1,2],"outline":[[0,0],[1,0]]})", "rooms[0].outline: a contour needs 3 corners at least"},
        {R"({"at":[1,2],"outline":[[0,0],[1,0],[1,1]],"holes":[[[0,0]]]})",
         "rooms[0].holes[0]: a contour needs"},
        {R"({"at":[1,2],"fail":1,"holes":[]})", "rooms[0]: unknown member \"holes\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(HostDriver::OpenProjectText(std::string(R"({"rooms":[)") + c.room + "]}", "", &error))
            << c.room;
        // Only a part is compared, so a case may give just the beginning of a message.
        EXPECT_THAT(error, HasSubstr(c.error)) << c.room;
    }
}

TEST_F(RoomDetection, TheInnerEdgesOfAGeneratedPlanAreItsZones) {
    // Shifted rows (T-junctions), leaning walls and mixed thicknesses; the generator rounds to 1e-6.
    TavroTest::ProjectShape shape;
    shape.rooms = 4;
    shape.stories = 1;
    TavroTest::GeneratedProject project = TavroTest::GenerateProject(shape);
    std::string error;
    ASSERT_TRUE(TavroTest::OpenGeneratedProject(project, &error)) << error;
    for (const TavroTest::GeneratedZone& expected : project.zones) {
        API_Coord at{};
        for (const API_Coord& c : expected.outline) {
            // Adding a quarter of each of the four corners gives their mean, a point well inside a
            // four-sided room.
            at.x += c.x / 4;
            at.y += c.y / 4;
        }
        AutoZone zone = CreateAutoZone(at, false);
        ASSERT_EQ(zone.code, NoError) << expected.id;
        ASSERT_EQ(zone.contours.size(), 1u) << expected.id;
        ASSERT_EQ(zone.contours[0].size(), 4u) << expected.id << ": " << Text(zone.contours[0]);
        for (std::size_t i = 0; i < 4; ++i) {
            // The plan's coordinates are rounded to 1e-6 and the corners are computed from rounded
            // walls, so the tolerance is wider than the 1e-9 used elsewhere.
            EXPECT_NEAR(zone.contours[0][i].x, expected.outline[i].x, 2e-6) << expected.id << " corner " << i;
            EXPECT_NEAR(zone.contours[0][i].y, expected.outline[i].y, 2e-6) << expected.id << " corner " << i;
        }
    }
}

TEST_F(RoomDetection, WallsFarOutDoNotStopTheDetection) {
    // Squaring 1e300 overflows a double, so lengths or products taken from these walls can become
    // infinite. The long wall passes at y = 5, above the room, which must come out as if both were
    // absent.
    OpenWalls(Rectangle(0, 0, 4, 3) + std::vector<Wall>{{{1e300, 0}, {1e300, 1}}, {{-1e300, 5}, {1e300, 5}}});
    for (bool referenceLine : {false, true}) {
        AutoZone zone = CreateAutoZone({2, 1.5}, referenceLine);
        EXPECT_EQ(zone.code, NoError) << referenceLine;
        EXPECT_NEAR(zone.area, referenceLine ? 12 : 3.8 * 2.8, 1e-9) << referenceLine;
    }
}

TEST_F(RoomDetection, AFailedDetectionLeavesNoHandleAndNoElement) {
    OpenWalls(Rectangle(0, 0, 4, 3));
    // Counted after opening, so that blocks the project itself holds do not matter.
    std::size_t blocks = HostDriver::LiveMemoryBlocks();
    EXPECT_EQ(CreateAutoZone({10, 10}, false).code, APIERR_IRREGULARPOLY);
    // A comparison with NaN is false, so such a point lies in no room and has to be refused like
    // any other miss.
    EXPECT_EQ(CreateAutoZone({std::nan(""), 1}, true).code, APIERR_IRREGULARPOLY);
    // Makes the creation fail at a point where detection would succeed, which tests the release of
    // the memo on another path.
    HostDriver::FailCallsFor("ACAPI_Element_Create", "zone", APIERR_MEMFULL);
    EXPECT_EQ(CreateAutoZone({2, 1.5}, false).code, APIERR_MEMFULL);
    EXPECT_EQ(HostDriver::ElementCount(), 4u);
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocks);
    EXPECT_EQ(HostDriver::BadFrees(), 0u);
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
    // The attempts ran inside undoable commands, so failing is no violation.
    EXPECT_TRUE(HostDriver::Violations().empty());
}

} // namespace
