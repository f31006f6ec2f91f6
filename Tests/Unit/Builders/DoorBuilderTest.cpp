#include "BuilderTest.hpp"

#include "Builders/DoorBuilder.hpp"
#include "Builders/WallBuilder.hpp"
#include "Main/HostEntries.hpp"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

using namespace BuilderTests;
using Tavro::Builders::DoorBuilder;
using Tavro::Builders::WallBuilder;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using DoorBuilderTest = BuilderTest;

// A wall's reference line. MakeWalls multiplies these numbers by 1000 for the wall builder, while
// CacheOf hands them on unchanged.
struct Line {
    double x1, y1, x2, y2; // metres
};
// A 4 m wall from the origin. For a door beside it, x is the expected offset along the wall and
// the absolute value of y is the distance from it.
const Line kAlongX{0, 0, 4, 0};

GS::Array<API_Guid> MakeWalls(const std::vector<Line>& lines) {
    GS::Array<API_Guid> walls;
    for (const Line& l : lines) {
        API_Guid guid {};
        EXPECT_EQ(BuilderTest::InCommand([&] {
                      return WallBuilder::CreateWall(TavroPoint3D{l.x1 * 1000, l.y1 * 1000, 0},
                                                     TavroPoint3D{l.x2 * 1000, l.y2 * 1000, 0}, 200.0, 0, 0.0,
                                                     guid, 0.0, APIInvalidAttributeIndex, false, 2);
                  }),
                  NoError);
        walls.Push(guid);
    }
    return walls;
}

// A new host and model with empty builder caches and these walls.
GS::Array<API_Guid> FreshWalls(const std::vector<Line>& lines) {
    // The walls come last because they have to live on the reset host; guids from an earlier case
    // are useless after this call.
    BuilderTest::ExpectCleanCase();
    HostDriver::ResetHost();
    BuilderTest::ResetCaches();
    return MakeWalls(lines);
}

// Joins guid and end points by index, so the lines must be the ones the walls were made from, in
// the same order and at least as many.
GS::Array<DoorBuilder::CacheWallInfo> CacheOf(const GS::Array<API_Guid>& walls,
                                              const std::vector<Line>& lines) {
    GS::Array<DoorBuilder::CacheWallInfo> cache;
    for (UIndex i = 0; i < walls.GetSize(); ++i)
        cache.Push({walls[i], API_Coord{lines[i].x1, lines[i].y1}, API_Coord{lines[i].x2, lines[i].y2}});
    return cache;
}

// Takes metres and stores millimetres: DoorAt(2, 0.5) has its location at (2000, 500). Direction,
// flip and transforms stay as a new Transition has them, and tests set them where they matter. The
// id, story and unit reappear in the expected log lines.
Transition DoorAt(double x, double y, const char* definitionId = "swing", double scale = 1.0) {
    Transition door;
    door.id = "D1";
    door.type = "door";
    door.location = TavroPoint3D{x * 1000, y * 1000, 0};
    door.definitionId = definitionId;
    door.scale = scale;
    door.storyId = "S1";
    door.unitId = "U1";
    return door;
}

// Answers the builder's own code. Callers that test a refusal set the guid to APINULLGuid
// beforehand, to show that a refusal doesn't write it.
GSErrCode Place(const Transition& door, const GS::Array<API_Guid>& walls, API_Guid& guid,
                bool silent = false) {
    return BuilderTest::InCommand([&] { return DoorBuilder::CreateDoor(door, walls, guid, silent); });
}

// Unpacks the door into the separate arguments of the cached route. The location goes back to
// metres, but the direction is passed as it stands. Whether the direction counts is a flag of its
// own here, so a test can give a direction and still switch it off.
GSErrCode PlaceFromCache(const Transition& door, const GS::Array<DoorBuilder::CacheWallInfo>& walls,
                         API_Guid& guid, bool hasDirection = false) {
    return BuilderTest::InCommand([&] {
        return DoorBuilder::CreateDoorFromCache(API_Coord{door.location.x / 1000, door.location.y / 1000},
                                                API_Coord{door.direction.x, door.direction.y}, hasDirection,
                                                door.isFlipped, door.definitionId, door.scale, door.id, walls,
                                                guid);
    });
}

// Asks the host instead of the builder, so a door that was created but not reported would still be
// counted. The count stays 0 if the listing fails.
std::size_t Doors() {
    std::size_t count = 0;
    GS::Array<API_Guid> doors;
    if (ACAPI_Element_GetElemList(API_ElemType{API_DoorID, 0}, &doors) == NoError)
        count = doors.GetSize();
    return count;
}

// Gives the settings the whole mapping as one JSON string, so its parsing is covered along with
// its use. GS::Ref takes over the new JS::Value, so nothing is deleted here.
void SetMappings(const char* json) {
    JSCommands::BIMImportSettings::SetBIMImportSettings(
        GS::Ref<JS::Base>(new JS::Value(GS::UniString(json))));
}

// Neither function needs a host, hence no fixture. The width is looked up by the whole name and
// with its case: "swing" gives 700, but "Swing" gets the default of 900.
TEST(DoorTypes, WidthTableAndSizedTypes) {
    struct Case {
        const char* definitionId;
        double widthMm;
        bool scalable;
    };
    // The two functions judge a name differently. "door1001" and "door6x" match no width and get
    // 900, yet they count as sized types and don't scale. "door1", "door5" and plain "door" also
    // get 900 but remain scalable.
    const Case cases[] = {
        {"swing", 700, true},        {"pocket", 700, true},
        {"open", 700, true},         {"closet", 700, true},
        {"doubleSwing", 1400, true}, {"bifold", 1400, true},
        {"bypass", 1400, true},      {"revolving", 1400, true},
        {"door600", 600, false},     {"door700", 700, false},
        {"door800", 800, false},     {"door900", 900, false},
        {"door1000", 1000, false},   {"door", 900, true},
        {"Swing", 900, true},        {"", 900, true},
        {"door1", 900, true},        {"door5", 900, true},
        {"door1001", 900, false},    {"door6x", 900, false},
        {"Door600", 900, true},      {"doubleswing", 900, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definitionId);
        EXPECT_EQ(DoorBuilder::GetDoorWidthForType(c.definitionId), c.widthMm);
        EXPECT_EQ(DoorBuilder::IsScalableDoorType(c.definitionId), c.scalable);
    }
}

// Both ways of placing choose the same wall and offset.
TEST_F(DoorBuilderTest, NearestWallWithinHalfAMetreOwnsTheDoor) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        double x, y;
        int wall; // -1: refused
        double offset;
    };
    const Case cases[] = {
        {"exactly 0.5 m away is placed", {kAlongX}, 2, 0.5, 0, 2},
        {"0.5001 m away is refused", {kAlongX}, 2, 0.5001, -1, 0},
        {"beyond the begin point: measured to it", {kAlongX}, -0.3, 0.2, 0, 0},
        {"beyond the end point: at the full length", {kAlongX}, 4.3, -0.2, 0, 4},
        {"the nearer of two walls", {kAlongX, {0, 1, 4, 1}}, 1, 0.7, 1, 1},
        {"a tie goes to the first wall", {kAlongX, {0, 1, 4, 1}}, 2, 0.5, 0, 2},
        {"a tie goes to the first wall, either order", {{0, 1, 4, 1}, kAlongX}, 2, 0.5, 0, 2},
        {"a wall below 1 mm is never chosen", {{2, 0.1, 2.0009, 0.1}, kAlongX}, 2, 0.1, 1, 2},
        {"only a wall below 1 mm: refused", {{2, 0.1, 2.0009, 0.1}}, 2, 0.1, -1, 0},
        {"a wall of 1 mm may be chosen", {{0, 0.1, 0.001, 0.1}, kAlongX}, 0, 0.1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GS::Array<API_Guid> walls = FreshWalls(c.lines);
        const Transition door = DoorAt(c.x, c.y);
        API_Guid placed = APINULLGuid, cached = APINULLGuid;
        const GSErrCode expected = c.wall < 0 ? APIERR_BADPARS : NoError;
        EXPECT_EQ(Place(door, walls, placed), expected);
        EXPECT_EQ(PlaceFromCache(door, CacheOf(walls, c.lines), cached), expected);
        if (c.wall < 0) {
            EXPECT_EQ(Doors(), 0u);
            EXPECT_EQ(placed, APINULLGuid);
        } else {
            for (const API_Guid& guid : {placed, cached}) {
                const API_DoorType record = Element(guid).door;
                EXPECT_EQ(record.owner, walls[c.wall]);
                EXPECT_NEAR(record.objLoc, c.offset, 1e-9);
            }
        }
    }
}

TEST_F(DoorBuilderTest, DoorPointIsTheCentreTransformsTranslationWhenRead) {
    const GS::Array<API_Guid> walls = MakeWalls({kAlongX});
    Transition door = DoorAt(9, 9);
    door.hasTransforms = true;
    door.center.m[3] = 1500;
    door.center.m[7] = 100;
    API_Guid guid {};
    EXPECT_EQ(Place(door, walls, guid), APIERR_BADPARS)
        << "transforms without a centre: the location counts";
    door.hasCenter = true;
    ASSERT_EQ(Place(door, walls, guid), NoError);
    EXPECT_DOUBLE_EQ(Element(guid).door.objLoc, 1.5);
}

// The host's default door is 0.9 m by 2.1 m; without defaults the type's width is used.
TEST_F(DoorBuilderTest, SizeFromDefaultsOrTheTableAndAScaleOnlyWithinZeroToTen) {
    struct Case {
        const char* definitionId;
        double scale;
        bool defaults;
        double width;
        bool ignoredScale;
    };
    const Case cases[] = {
        {"door800", 1.5, true, 1.35, false},   {"door800", 1.5, false, 0.8, false},
        {"swing", 2, false, 1.4, false},       {"swing", 2, true, 1.8, false},
        {"doubleSwing", 1, false, 1.4, false}, {"bypass", 0.5, false, 0.7, false},
        {"swing", 10, false, 7.0, false},      {"swing", 10, true, 9.0, false},
        {"swing", kNaN, false, 0.7, true},     {"swing", kNaN, true, 0.9, true},
        {"swing", kInf, false, 0.7, true},     {"swing", kInf, true, 0.9, true},
        {"swing", -kInf, true, 0.9, true},     {"swing", 0, false, 0.7, true},
        {"swing", 0, true, 0.9, true},         {"swing", -1, false, 0.7, true},
        {"swing", -1, true, 0.9, true},        {"swing", 10.5, false, 0.7, true},
        {"swing", 10.5, true, 0.9, true},      {"door800", 10.5, false, 0.8, true},
    };
    for (const Case& c : cases) {
        for (const bool fromCache : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.definitionId << " scale " << c.scale
                                              << (c.defaults ? " with defaults" : " without defaults")
                                              << (fromCache ? " from cache" : ""));
            const GS::Array<API_Guid> walls = FreshWalls({kAlongX});
            const auto cache = CacheOf(walls, {kAlongX});
            if (!c.defaults)
                HostDriver::FailNthCall("ACAPI_Element_GetDefaults", 1, APIERR_GENERAL);
            const Transition door = DoorAt(2, 0, c.definitionId, c.scale);
            API_Guid guid {};
            ASSERT_EQ(fromCache ? PlaceFromCache(door, cache, guid) : Place(door, walls, guid), NoError);
            const API_OpeningBaseType opening = Element(guid).door.openingBase;
            EXPECT_NEAR(opening.width, c.width, 1e-9);
            EXPECT_DOUBLE_EQ(opening.height, 2.1);
            EXPECT_THAT(LinesWith("Ignoring scale"), SizeIs(c.ignoredScale ? 1 : 0));
            if (c.ignoredScale) {
                EXPECT_THAT(
                    LinesWith(std::string(fromCache ? "] DoorBuilder: Cache door" : "] DoorBuilder: Door") +
                              " 'D1': Ignoring scale"),
                    SizeIs(1));
            }
            EXPECT_THAT(LinesWith("using hardcoded fallback"), SizeIs(!c.defaults && !fromCache ? 1 : 0));
        }
    }
    EXPECT_TRUE(Logged(
        "[WARNING] DoorBuilder: Cache door 'D1': Ignoring scale 10.5 (must be finite and within (0, 10])"));
}

TEST_F(DoorBuilderTest, SidesFollowTheTurnFromWallToDoorAndMirrorFollowsFlipped) {
    struct Case {
        const char* name;
        double wallAngle;
        double dx, dy;
        bool flipped;
        bool sides;
    };
    const Case cases[] = {
        {"along the wall", 0, 1, 0, false, true},
        {"to the wall's left", 0, 0, 1, true, true},
        {"to the wall's right", 0, 0, -1, false, false},
        {"against the wall: difference -pi", 0, -1, 0, true, true},
        {"no direction", 0, 0, 0, true, false},
        {"a direction of 1 mm at most", 0, 0.001, 0, false, false},
        {"a long direction is normalised", 0, 0, 250, false, true},
        {"wrapped from 2pi - 6 into -0.28", 3, std::cos(-3.0), std::sin(-3.0), false, true},
        {"wrapped from 6 - 2pi into 0.28", -3, std::cos(3.0), std::sin(3.0), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Line line{0, 0, 4 * std::cos(c.wallAngle), 4 * std::sin(c.wallAngle)};
        const GS::Array<API_Guid> walls = FreshWalls({line});
        Transition door = DoorAt(line.x2 / 2, line.y2 / 2);
        door.direction = TavroPoint3D{c.dx, c.dy, 0};
        door.isFlipped = c.flipped;
        API_Guid guid {};
        ASSERT_EQ(Place(door, walls, guid), NoError);
        const API_OpeningBaseType opening = Element(guid).door.openingBase;
        EXPECT_EQ(opening.reflected, c.flipped);
        EXPECT_EQ(opening.oSide, c.sides);
        EXPECT_EQ(opening.refSide, c.sides);
    }
}

TEST_F(DoorBuilderTest, CachedDoorUsesItsDirectionOnlyWithTheFlagAndUnnormalised) {
    struct Case {
        const char* name;
        double dx, dy;
        bool hasDirection;
        bool sides;
    };
    const Case cases[] = {
        {"along the wall without the flag", 1, 0, false, false},
        {"along the wall", 1, 0, true, true},
        {"a tiny direction still counts", 0.0005, 0, true, true},
        {"to the wall's right", 0, -1, true, false},
    };
    const GS::Array<API_Guid> walls = MakeWalls({kAlongX});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transition door = DoorAt(2, 0);
        door.direction = TavroPoint3D{c.dx, c.dy, 0};
        door.isFlipped = true;
        API_Guid guid {};
        ASSERT_EQ(PlaceFromCache(door, CacheOf(walls, {kAlongX}), guid, c.hasDirection), NoError);
        const API_Element element = Element(guid);
        EXPECT_TRUE(element.door.openingBase.reflected);
        EXPECT_EQ(element.door.openingBase.oSide, c.sides);
        EXPECT_EQ(element.door.openingBase.refSide, c.sides);
    }
}

TEST_F(DoorBuilderTest, SilentFlagKeepsOnlyThePlacementMessagesOut) {
    struct Case {
        const char* name;
        bool withWalls;
        bool unreadable;
        double y;
        std::string line;
    };
    const Case cases[] = {
        {"no walls", false, false, 0, "[ERROR] DoorBuilder: Door 'D1' FAILED: No walls available"},
        {"no readable wall", true, true, 0,
         "[ERROR] DoorBuilder: Door 'D1' FAILED: Could not find suitable wall for placement"},
        {"too far", true, false, 0.6,
         "[WARNING] DoorBuilder: Door 'D1' SKIPPED: Distance to nearest wall is 0.600m (max allowed: 0.5m) "
         "[Story: S1, Unit: U1]"},
    };
    for (const Case& c : cases) {
        for (const bool silent : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << (silent ? " silent" : ""));
            GS::Array<API_Guid> walls = FreshWalls({kAlongX});
            if (!c.withWalls)
                walls.Clear();
            if (c.unreadable)
                HostDriver::FailCallsFor("ACAPI_Element_Get", HostDriver::ElementName(walls[0]),
                                         APIERR_BADID);
            API_Guid guid = APINULLGuid;
            EXPECT_EQ(Place(DoorAt(2, c.y), walls, guid, silent), APIERR_BADPARS);
            EXPECT_EQ(guid, APINULLGuid);
            if (silent)
                EXPECT_THAT(LinesWith("DoorBuilder"), IsEmpty());
            else
                EXPECT_EQ(LinesWith("DoorBuilder"), std::vector<std::string>{c.line});
        }
    }
}

// A failure after the wall is chosen is logged, silent or not, and answers the host's code.
TEST_F(DoorBuilderTest, RefusalsAfterTheWallIsChosenAnswerTheHostsCode) {
    struct Case {
        const char* call;
        int nth;
        const char* line;
    };
    const Case cases[] = {
        {"ACAPI_Element_Get", 2,
         "[ERROR] DoorBuilder: Door 'D1' FAILED: Cannot access owner wall (error %d)"},
        {"ACAPI_Element_Create", 1, "[ERROR] DoorBuilder: Door 'D1' FAILED: Creation error %d"},
    };
    for (const Case& c : cases) {
        for (const bool silent : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.call << (silent ? " silent" : ""));
            const GS::Array<API_Guid> walls = FreshWalls({kAlongX});
            HostDriver::FailNthCall(c.call, c.nth, APIERR_MEMFULL);
            API_Guid guid = APINULLGuid;
            EXPECT_EQ(Place(DoorAt(2, 0), walls, guid, silent), APIERR_MEMFULL);
            EXPECT_EQ(guid, APINULLGuid);
            EXPECT_TRUE(Logged(GS::UniString::Printf(c.line, APIERR_MEMFULL).ToCStr().Get()));
            EXPECT_EQ(Doors(), 0u);
        }
    }
    const GS::Array<API_Guid> walls = FreshWalls({kAlongX});
    HostDriver::FailNthCall("ACAPI_Element_Create", 1, APIERR_MEMFULL);
    API_Guid guid = APINULLGuid;
    EXPECT_EQ(PlaceFromCache(DoorAt(2, 0), CacheOf(walls, {kAlongX}), guid), APIERR_MEMFULL);
    EXPECT_EQ(guid, APINULLGuid);
    EXPECT_TRUE(DoorBuilder::CreateDoorFromCache(API_Coord{}, API_Coord{}, false, false, "swing", 1.0, "D2",
                                                 {}, guid) == APIERR_BADPARS);
    EXPECT_EQ(Doors(), 0u);
}

// The default project's catalogue starts with the placeable door part "Door" (index 1) and has
// "Double Door" at index 2.
TEST_F(DoorBuilderTest, LibraryPartFromTheMappingElseResolvedOnceInOrder) {
    struct Case {
        const char* name;
        const char* mappings;
        bool failDefaults;
        bool failSearch;
        Int32 libInd;
        Int32 cachedLibInd;  // a door from cached lines keeps its defaults' index over a 0
        const char* line;    // the resolution's line, null for none
        const char* warning; // the mapping's warning, null for none
    };
    const Case cases[] = {
        {"the type's mapping", R"({"doors":{"swing":{"type":"library","libInd":2}}})", false, false, 2, 2,
         nullptr, nullptr},
        {"another type's mapping", R"({"doors":{"bifold":{"type":"library","libInd":2}}})", false, false, 1,
         1, "[INFO] DoorBuilder: Using default door from GetDefaults: libInd=1", nullptr},
        {"a mapping that names no part", R"({"doors":{"swing":{"type":"library","libInd":99999}}})", false,
         false, 1, 1, "[INFO] DoorBuilder: Using default door from GetDefaults: libInd=1",
         "[WARNING] MappedAttributes: BIM mapping 'door:swing' names no placeable door part at index 99999 - "
         "using the door part chain"},
        {"the host's default door", nullptr, false, false, 1, 1,
         "[INFO] DoorBuilder: Using default door from GetDefaults: libInd=1", nullptr},
        {"the first placeable door part", nullptr, true, false, 1, 1,
         "[INFO] DoorBuilder: Using door from library search: libInd=1", nullptr},
        {"none", nullptr, true, true, 0, 1,
         "[WARNING] DoorBuilder: No door library parts found in project - doors will be created as openings "
         "only",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GS::Array<API_Guid> walls = FreshWalls({kAlongX});
        if (c.mappings != nullptr)
            SetMappings(c.mappings);
        if (c.failDefaults)
            HostDriver::FailNthCall("ACAPI_Element_GetDefaults", 2,
                                    APIERR_GENERAL); // the first is the door's own
        if (c.failSearch)
            HostDriver::FailNthCall("ACAPI_LibraryPart_Search", 1, APIERR_BADID);
        API_Guid first {}, second {};
        ASSERT_EQ(Place(DoorAt(1, 0), walls, first), NoError);
        const int defaults = HostDriver::CallCount("ACAPI_Element_GetDefaults");
        const int searches = HostDriver::CallCount("ACAPI_LibraryPart_Search");
        ASSERT_EQ(Place(DoorAt(3, 0), walls, second), NoError);
        EXPECT_EQ(Element(first).door.openingBase.libInd, c.libInd);
        EXPECT_EQ(Element(second).door.openingBase.libInd, c.libInd);
        const std::vector<std::string> lines = LinesWith("] DoorBuilder: ");
        if (c.line == nullptr)
            EXPECT_THAT(lines, IsEmpty());
        else
            EXPECT_EQ(lines, std::vector<std::string>{c.line}) << "resolved once";
        // The second door asks for its own defaults only.
        EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_GetDefaults") - defaults, 1);
        EXPECT_EQ(HostDriver::CallCount("ACAPI_LibraryPart_Search"), searches);

        API_Guid cached {};
        ASSERT_EQ(PlaceFromCache(DoorAt(2, 0), CacheOf(walls, {kAlongX}), cached), NoError);
        EXPECT_EQ(Element(cached).door.openingBase.libInd, c.cachedLibInd);
        if (c.warning == nullptr)
            EXPECT_THAT(LinesWith("] MappedAttributes: "), IsEmpty());
        else
            EXPECT_THAT(LinesWith("] MappedAttributes: "), Contains(c.warning));
    }
}

// The resolved index belongs to the project: another project resolves again, also after a 0.
TEST_F(DoorBuilderTest, ProjectEventsForgetTheResolvedIndex) {
    for (API_NotifyEventID event : {APINotify_New, APINotify_Open, APINotify_Quit}) {
        SCOPED_TRACE(event);
        FreshWalls({});
        HostDriver::FailNthCall("ACAPI_Element_GetDefaults", 1, APIERR_GENERAL);
        HostDriver::FailNthCall("ACAPI_LibraryPart_Search", 1, APIERR_BADID);
        EXPECT_EQ(DoorBuilder::ResolveDoorLibraryIndex(), 0);
        EXPECT_EQ(DoorBuilder::ResolveDoorLibraryIndex(), 0) << "kept within the project";
        EXPECT_EQ(HostDriver::CallCount("ACAPI_LibraryPart_Search"), 1);

        ASSERT_EQ(ProjectEventHandler(event, 0), NoError);
        EXPECT_EQ(DoorBuilder::ResolveDoorLibraryIndex(), 1);
        EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_GetDefaults"), 2);
    }
}

} // namespace
