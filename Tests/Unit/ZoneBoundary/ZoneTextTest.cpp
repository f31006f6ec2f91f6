#include "ZoneBoundary/ZoneText.hpp"
#include "ZoneBoundary/WallBasedBoundaryDetector.hpp"
#include "ZoneBoundary/WallBoundaryMatcher.hpp"
#include "ZoneBoundary/ZoneBoundaryCommands.hpp"
#include "ZoneBoundary/ZoneBoundaryUtils.hpp"
#include "ZoneBoundary/ZoneGeometryExtractor.hpp"

#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "ParsedJson.hpp"
#include "TestSegments.hpp"
#include "Utf8.hpp"
#include "WallProjects.hpp"

#include "ACAPinc.h"

#include <cmath>
#include <sstream>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using TavroTest::Utf8;

using TavroTest::At;

// A zone drawn by its outline (metres), with holes.
std::string Zone(const std::vector<std::pair<double, double>>& outline,
                 const std::vector<std::vector<std::pair<double, double>>>& holes = {}, int story = 0) {
    auto ring = [](const std::vector<std::pair<double, double>>& points) {
        std::ostringstream text;
        // Seventeen significant digits let a double pass through text and come back unchanged.
        text.precision(17);
        text << "[";
        for (std::size_t i = 0; i < points.size(); ++i)
            text << (i > 0 ? "," : "") << "[" << points[i].first << "," << points[i].second << "]";
        return text.str() + "]";
    };
    std::string text = R"({"type":"zone","id":"Z1","story":)" + std::to_string(story) +
                       R"(,"name":"Room","outline":)" + ring(outline) + R"(,"holes":[)";
    for (std::size_t h = 0; h < holes.size(); ++h)
        text += (h > 0 ? "," : "") + ring(holes[h]);
    return text + "]}";
}

// The zone's segment types in outline order.
std::vector<std::string> Types(const std::string& zoneText) {
    // Each object that opens with a type is visited, so polygon, polyline and line_segment turn up
    // as well and are filtered out. The search pattern is 9 characters long, which puts the value
    // at at + 9; going on from at + 1 keeps the same match from being found again.
    std::vector<std::string> types;
    for (std::size_t at = zoneText.find(R"({"type":")"); at != std::string::npos;
         at = zoneText.find(R"({"type":")", at + 1)) {
        const std::size_t begin = at + 9, end = zoneText.find('"', begin);
        const std::string type = zoneText.substr(begin, end - begin);
        if (type == "outer" || type == "simple")
            types.push_back(type);
    }
    return types;
}

using ZoneTextTest = TavroTest::HostTest;

TEST_F(ZoneTextTest, SegmentsMatchAlongTheEdgeWithinTheTolerance) {
    struct Case {
        const char* name;
        double wall[4];
        double edge[4];
        bool match;
    };
    // Over 4000 mm, 4.9 degrees rise by about 343 mm and 5.001 degrees by about 350 mm, just on
    // either side of the 5 degree limit.
    const double tilt49 = 4000 * std::tan(4.9 * 3.141592653589793 / 180);
    const double tilt50 = 4000 * std::tan(5.001 * 3.141592653589793 / 180);
    // A match comes about in two ways: both pairs of ends lie within 500 mm, in either order, or
    // the lines are nearly parallel, close and overlapping. The wall tilted by 5 degrees fails the
    // second way but passes the first when its ends are about 141 and 250 mm from the edge's. An
    // edge starting 400 mm past the wall's end still matches, one starting 600 mm past it does
    // not. An edge under 1 mm can match by its ends only.
    const Case cases[] = {
        {"same ends", {0, 0, 4000, 0}, {100, 100, 3900, 100}, true},
        {"swapped ends", {4000, 0, 0, 0}, {100, 100, 3900, 100}, true},
        {"reversed and overlapping", {6000, 0, 1000, 0}, {0, 100, 4000, 100}, true},
        {"4.9 degrees off", {0, 0, 4000, tilt49}, {-2000, 100, 2000, 100}, true},
        {"5 degrees off", {0, 0, 4000, tilt50}, {-2000, 100, 2000, 100}, false},
        {"5 degrees off, ends near", {0, 0, 4000, tilt50}, {100, 100, 4000, 100}, true},
        {"600 mm off the line", {0, 0, 4000, 0}, {-2000, 600, 2000, 600}, false},
        {"beyond the wall's end", {0, 0, 4000, 0}, {4600, 100, 8000, 100}, false},
        {"within the tolerance of its end", {0, 0, 4000, 0}, {4400, 100, 8000, 100}, true},
        {"an edge under 1 mm", {0, 0, 4000, 0}, {2000, 0, 2000.5, 0}, false},
        {"an edge under 1 mm at the ends", {0, 0, 0.5, 0}, {100, 100, 100.5, 100}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WallBoundaryMatcher::SegmentsMatch(c.wall[0], c.wall[1], c.wall[2], c.wall[3], c.edge[0],
                                                     c.edge[1], c.edge[2], c.edge[3], 500.0),
                  c.match)
            << c.name;
}

// The outline is the contour of largest area: a round column of 36 corners does not beat the
// room's 4, equal areas keep the earlier, and odd ends are skipped or fall back to all points.
TEST_F(ZoneTextTest, TheOutlineIsTheContourOfLargestArea) {
    struct Case {
        const char* name;
        std::vector<API_Coord> coords;
        std::vector<Int32> pends;
        Int32 start, end;
    };
    // Point 0 is a filler, and each contour repeats its first point at the end. The list of ends
    // holds the index of each contour's last point after a leading 0, so contour k runs from
    // ends[k - 1] + 1 to ends[k]: here 1 to 5 for the room.
    std::vector<API_Coord> roomAndColumn = {{0, 0}, {0, 0}, {4, 0}, {4, 5}, {0, 5}, {0, 0}};
    // The modulo makes point 36 exactly equal to point 0, which closes the ring. These 37 points
    // take indices 6 to 42 and run clockwise, against the room's direction; their area is about
    // 0.28 compared with 20.
    for (int k = 0; k <= 36; ++k) {
        const double a = -2 * 3.141592653589793 * (k % 36) / 36;
        roomAndColumn.push_back({2 + 0.3 * std::cos(a), 2.5 + 0.3 * std::sin(a)});
    }
    const std::vector<API_Coord> twoSquares = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0},
                                               {2, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 0}};
    // With equal areas a later contour must be strictly larger to win. The squares have 11 points,
    // so the last valid index is 10: a first end of 11 makes the contours unusable and gives all
    // points, 0 to 10, while a second contour ending at 12 is skipped and the first one stays.
    const Case cases[] = {
        {"room before its column", roomAndColumn, {0, 5, 42}, 1, 5},
        {"equal areas", twoSquares, {0, 5, 10}, 1, 5},
        {"first end beyond the points", twoSquares, {11, 5}, 0, 10},
        {"a contour beyond the points", twoSquares, {0, 5, 12}, 1, 5},
    };
    for (const Case& c : cases) {
        API_ElementMemo memo = {};
        // The function receives no counts, only the memo, so the handles are made exactly as long
        // as the data: 16 bytes for a point of two doubles, 4 for an index.
        memo.coords =
            reinterpret_cast<API_Coord**>(BMAllocateHandle(static_cast<Int32>(c.coords.size() * 16), 0, 0));
        memo.pends =
            reinterpret_cast<Int32**>(BMAllocateHandle(static_cast<Int32>(c.pends.size() * 4), 0, 0));
        std::copy(c.coords.begin(), c.coords.end(), *memo.coords);
        std::copy(c.pends.begin(), c.pends.end(), *memo.pends);
        // No case expects -1, so a result that is never written fails the checks.
        Int32 start = -1, end = -1;
        ZoneGeometryExtractor::FindLargestSubpolygon(memo, start, end);
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
        ACAPI_DisposeElemMemoHdls(&memo);
    }
}

// A zone element's text: the outline without its holes, the walls of the zone's story near it
// decide the types (the first along an edge), as they are the walls along the outline: an
// exterior wall upstairs types no edge.
TEST_F(ZoneTextTest, AZonesTextAndItsWalls) {
    std::vector<std::pair<double, double>> column;
    for (int k = 0; k < 36; ++k) {
        const double a = -2 * 3.141592653589793 * k / 36;
        column.push_back({2 + 0.3 * std::cos(a), 2.5 + 0.3 * std::sin(a)});
    }
    auto walls = TavroTest::RectangleRoom();
    walls[0].position = "Interior";
    walls[1].position = "Interior";
    walls.insert(walls.begin(), {0, 0, 4, 0, 0.2, "Exterior", 1}); // upstairs, first in the list
    walls.push_back({4, 0, 4, 5, 0.2, "Exterior"});                // a second wall along the right edge
    walls.push_back({20, 0, 24, 0, 0.2, "Exterior"});              // far away
    TavroTest::ProjectExtras extras;
    extras.elements = {Zone({{0.1, 0.1}, {3.9, 0.1}, {3.9, 4.9}, {0.1, 4.9}}, {column})};
    TavroTest::OpenWalls(walls, extras);
    const API_Guid zone = HostDriver::ElementId("Z1");

    // The outline goes behind what the list held; the closing vertex is not repeated.
    GS::Array<Tavro::ZoneBoundary::Point3D> outline;
    outline.Push({-1, -2, 0});
    GS::UniString error("kept");
    ASSERT_TRUE(ZoneGeometryExtractor::ExtractZoneBoundary(zone, outline, error));
    ASSERT_EQ(outline.GetSize(), 5u);
    EXPECT_EQ(outline[0].x, -1);
    EXPECT_EQ(outline[1].x, 100);
    EXPECT_EQ(outline[4].y, 4900);
    EXPECT_EQ(error, GS::UniString("kept"));

    const std::size_t blocks = HostDriver::LiveMemoryBlocks();
    const std::string text = Utf8(JSCommands::ZoneBoundaryCommands::ExtractZoneBoundaryAsJSON(zone));
    EXPECT_THAT(text,
                HasSubstr(R"("points":[[100,100,0],[3900,100,0],[3900,4900,0],[100,4900,0],[100,100,0]])"));
    EXPECT_THAT(Types(text), ElementsAre("simple", "simple", "outer", "outer"));
    EXPECT_THAT(
        ReportTexts(),
        testing::Contains("[INFO] ZoneBoundaryCommands: Selected 5 walls total: 3 exterior, 2 interior"));

    const int reads = HostDriver::CallCount("ACAPI_Element_Get");
    GS::Array<API_Guid> found;
    found.Push(HostDriver::ElementId("W4"));
    EXPECT_EQ(JSCommands::ZoneBoundaryCommands::GetZoneBoundaryWalls(zone, found), NoError);
    std::vector<std::string> names;
    for (const API_Guid& wall : found)
        names.push_back(HostDriver::ElementName(wall));
    EXPECT_THAT(names, ElementsAre("W4", "W2", "W3", "W6", "W5"));
    // The zone twice (its outline, its story) and each of the 7 walls once.
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_Get") - reads, 9);
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocks);

    HostDriver::FailNthCall("ACAPI_Element_GetMemo", 1, APIERR_GENERAL);
    EXPECT_EQ(JSCommands::ZoneBoundaryCommands::GetZoneBoundaryWalls(zone, found),
              static_cast<GSErrCode>(0x81060068));
    EXPECT_EQ(
        ReportTexts().back(),
        "[ERROR] WallBoundaryMatcher: Error extracting zone boundary: Failed to get zone memo: -2130313215");
    HostDriver::FailNthCall("ACAPI_Element_GetElemList", 1, APIERR_GENERAL);
    EXPECT_EQ(JSCommands::ZoneBoundaryCommands::GetZoneBoundaryWalls(zone, found), APIERR_GENERAL);
    EXPECT_EQ(found.GetSize(), 5u);
}

// A refused text leaves the output as it was. A single bad coordinate is enough, whether NaN or
// infinite and whether in x or y.
TEST_F(ZoneTextTest, NumbersThatAreNotFiniteMakeNoText) {
    std::string text = "kept";
    EXPECT_FALSE(Tavro::ZoneBoundary::WriteZoneText({{0, 0, 0}, {NAN, 1, 0}, {1, 1, 0}}, {}, text));
    EXPECT_FALSE(Tavro::ZoneBoundary::WriteZoneText({{0, 0, 0}, {1, INFINITY, 0}, {1, 1, 0}}, {}, text));
    EXPECT_EQ(text, "kept");
    // One flag is given for three edges, and the edges without a flag become simple. The first
    // point is repeated to close the ring, and the numbers must appear in plain decimals without
    // an exponent or lost digits.
    ASSERT_TRUE(
        Tavro::ZoneBoundary::WriteZoneText({{0.5, 1e-3, 0}, {1234567.891, 1, 0}, {1, 1, 0}}, {true}, text));
    EXPECT_THAT(text, HasSubstr(R"([[0.5,0.001,0],[1234567.891,1,0],[1,1,0],[0.5,0.001,0]])"));
    EXPECT_THAT(Types(text), ElementsAre("outer", "simple", "simple"));
}

// The wall-graph road on the host's current story: walls along the face are classified once, and
// the short step between collinear walls of different thickness takes the type of the wall before.
TEST_F(ZoneTextTest, TheDetectorWorksOnTheCurrentStory) {
    // The bottom side changes thickness at x = 2, so its face steps from y = 100 to y = 200. The
    // last wall meets the top side from outside: it bounds nothing, but its junction leaves an
    // extra outline point at (2000, 4900).
    std::vector<TavroTest::TestWall> walls = {{0, 0, 2, 0, 0.2, "Exterior"}, {2, 0, 4, 0, 0.4, "Interior"},
                                              {4, 0, 4, 5, 0.2, "Interior"}, {4, 5, 0, 5, 0.2, "Interior"},
                                              {0, 5, 0, 0, 0.2, "Interior"}, {2, 5, 2, 7, 0.2, "Exterior"}};
    struct Case {
        const char* name;
        int activeStory;
        bool failSettings;
        bool found;
    };
    // The walls are all on story 0, so making story 1 current finds nothing. The last case also
    // has story 1 current, and its success shows that unreadable settings lead to floor 0.
    for (const Case& c : {Case{"ground floor", 0, false, true}, Case{"first floor", 1, false, false},
                          Case{"settings unreadable", 1, true, true}}) {
        HostDriver::ResetHost();
        TavroTest::ProjectExtras extras;
        extras.activeStory = c.activeStory;
        TavroTest::OpenWalls(walls, extras);
        if (c.failSettings)
            HostDriver::FailNthCall("ACAPI_ProjectSetting_GetStorySettings", 1, APIERR_GENERAL);
        // Both counters are read after the project is opened, so that only the detector's own work
        // is measured.
        const std::size_t blocks = HostDriver::LiveMemoryBlocks();
        const int values = HostDriver::CallCount("ACAPI_Element_GetPropertyValue");
        GS::UniString zoneText;
        EXPECT_EQ(WallBasedBoundaryDetector::DetectBoundaryAtPoint(At(1.5, 2.0), zoneText), c.found)
            << c.name;
        EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocks) << c.name;
        if (c.failSettings) {
            EXPECT_THAT(ReportTexts(),
                        testing::Contains("[WARNING] WallBasedBoundaryDetector: Failed to get story "
                                          "settings, using floor 0 (code: -2130313215)"));
        }
        // When no graph can be built, the text stays empty and the outline checks below do not
        // apply.
        if (!c.found) {
            EXPECT_EQ(zoneText, GS::UniString()) << c.name;
            EXPECT_EQ(ReportTexts().back(), "[INFO] WallBasedBoundaryDetector: Failed to build wall graph")
                << c.name;
            continue;
        }
        // One read for each of the five walls around the room. The top wall borders two outline
        // edges but is read once, and the outside wall is not read at all.
        EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_GetPropertyValue") - values, 5) << c.name;
        const std::string text = Utf8(zoneText);
        EXPECT_THAT(
            text, HasSubstr(R"("points":[[3900,200,0],[3900,4900,0],[2000,4900,0],[100,4900,0],[100,100,0],)"
                            R"([2000,100,0],[2000,200,0],[3900,200,0]])"))
            << c.name;
        // The fifth edge is the exterior half of the bottom side. The sixth is the 100 mm step at
        // x = 2000, which has no wall of its own and takes outer from the edge before it; the
        // seventh is the interior half.
        EXPECT_THAT(Types(text),
                    ElementsAre("simple", "simple", "simple", "simple", "outer", "outer", "simple"))
            << c.name;
    }
}

// A zone text's outline (mm) and the type of each edge leaving a vertex.
struct Outline {
    std::vector<API_Coord> points;
    std::vector<std::string> types;
};

Outline OutlineOf(const std::string& zoneText) {
    Outline outline;
    const rapidjson::Document doc = TavroTest::ParsedJson(zoneText);
    const auto& points = doc["bounds"]["polylines"][0]["points"];
    for (rapidjson::SizeType i = 0; i + 1 < points.Size(); ++i)
        outline.points.push_back(At(points[i][0].GetDouble(), points[i][1].GetDouble()));
    for (const auto& segment : doc["adjacentSegments"].GetArray())
        outline.types.push_back(segment["type"].GetString());
    return outline;
}

double Area(const std::vector<API_Coord>& ring) {
    double sum = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i)
        sum += ring[i].x * ring[(i + 1) % ring.size()].y - ring[(i + 1) % ring.size()].x * ring[i].y;
    return std::fabs(sum) / 2.0;
}

// The type of the edge of the outline nearest to the point.
std::string TypeNear(const Outline& outline, const API_Coord& p) {
    double best = 1e300;
    std::string type;
    for (std::size_t i = 0; i < outline.points.size(); ++i) {
        const API_Coord& a = outline.points[i];
        const API_Coord& b = outline.points[(i + 1) % outline.points.size()];
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        const double d = std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
        if (d < best) {
            best = d;
            type = outline.types[i];
        }
    }
    return type;
}

// The host's road and the wall-graph road give the same room: at an acute and a nearly straight
// corner, and at an L's inner corner. Areas agree within 2 %, and each edge of the wall-graph
// outline has the type of the host's edge beside it.
TEST_F(ZoneTextTest, BothRoadsGiveTheSameRoom) {
    using TavroTest::TestWall;
    struct Case {
        const char* name;
        std::vector<TestWall> walls;
        API_Coord point;
    };
    const Case cases[] = {
        {"a wedge of 2.9 degrees",
         {{0, 0, 20, 0, 0.2, "Exterior"}, {20, 0, 0, 1, 0.2, "Interior"}, {0, 1, 0, 0, 0.2, "Exterior"}},
         At(5, 0.3)},
        {"a nearly straight convex corner",
         {{0, 0, 10, 0, 0.3, "Exterior"},
          {10, 0, 20, 0.5, 0.3, "Exterior"},
          {20, 0.5, 20, 5, 0.3, "Interior"},
          {20, 5, 0, 5, 0.3, "Exterior"},
          {0, 5, 0, 0, 0.3, "Interior"}},
         At(5, 2)},
        {"an L",
         {{0, 0, 6, 0, 0.2, "Exterior"},
          {6, 0, 6, 3, 0.2, "Exterior"},
          {6, 3, 3, 3, 0.2, "Interior"},
          {3, 3, 3, 6, 0.2, "Interior"},
          {3, 6, 0, 6, 0.2, "Exterior"},
          {0, 6, 0, 0, 0.2, "Exterior"}},
         At(1, 1)},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        TavroTest::OpenWalls(c.walls);
        const ZoneBoundaryUtils::ZoneExtractionResult host = ZoneBoundaryUtils::ExtractZoneDataAtPoint(c.point);
        ASSERT_TRUE(host.success) << c.name << ": " << Utf8(host.errorMessage);
        GS::UniString zoneText;
        ASSERT_TRUE(WallBasedBoundaryDetector::DetectBoundaryAtPoint(c.point, zoneText)) << c.name;
        const Outline hosts = OutlineOf(Utf8(host.zoneJson));
        const Outline ours = OutlineOf(Utf8(zoneText));
        EXPECT_NEAR(Area(ours.points), Area(hosts.points), 0.02 * Area(hosts.points)) << c.name;
        for (std::size_t i = 0; i < ours.points.size(); ++i) {
            const API_Coord& a = ours.points[i];
            const API_Coord& b = ours.points[(i + 1) % ours.points.size()];
            EXPECT_EQ(ours.types[i], TypeNear(hosts, At((a.x + b.x) / 2, (a.y + b.y) / 2))) << c.name << " " << i;
        }
    }
}

} // namespace
