#include "ZoneBoundary/TemporaryZoneCreator.hpp"
#include "ZoneBoundary/ZoneGeometryExtractor.hpp"

#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "Utf8.hpp"
#include "WallProjects.hpp"

#include "ACAPinc.h"

#include <functional>

namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

using TavroTest::Utf8;

// The zone attempts at (1.5, 2) in the 4 x 5 m room, inside one undo step, the zone kept.
class TemporaryZoneTest : public TavroTest::HostTest {
protected:
    static GSErrCode Create(API_Guid& zone) {
        API_Coord point {};
        point.x = 1.5;
        point.y = 2.0;
        return ACAPI_CallUndoableCommand(GS::UniString("Temporary zone"), [&]() -> GSErrCode {
            return TemporaryZoneCreator::CreateTemporaryZoneAtPoint(point, zone);
        });
    }
};

// The record the host gets: an automatic zone named "TempZone" at the point, its method by the
// attempt; a host error on the first attempt brings the "Reference Line" one, any other code not.
TEST_F(TemporaryZoneTest, TheAttemptsAndTheZoneTheyMake) {
    struct Case {
        const char* name;
        const char* rooms;
        std::function<void()> arrange;
        GSErrCode code;
        int creates;
        bool referenceLine;
        const char* lastLine;
    };
    const Case cases[] = {
        {"inner edge", "", [] {}, NoError, 1, false,
         "[INFO] TemporaryZoneCreator: Successfully created zone with Inner Edge method (GUID: "},
        {"reference line after a polygon error", R"([{"at":[1.5,2],"method":"inner","fail":"0x81060069"}])",
         [] {}, NoError, 2, true,
         "[INFO] TemporaryZoneCreator: Successfully created zone with Reference Line fallback (GUID: "},
        {"both refused", R"([{"at":[1.5,2],"method":"both","fail":"0x81060069"}])", [] {},
         APIERR_BADPOLY, 2, false,
         "[ERROR] TemporaryZoneCreator: Failed to create zone at this location (error: -2130313111). "
         "Both methods failed (Inner Edge, Reference Line). The point may not be inside a fully "
         "enclosed space with walls."},
        {"no host code", "", [] { HostDriver::FailNthCall("ACAPI_Element_Create", 1, -7); }, -7, 1, false,
         "[ERROR] TemporaryZoneCreator: Failed to create zone with error code -7"},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        TavroTest::ProjectExtras extras;
        extras.rooms = c.rooms;
        TavroTest::OpenWalls(TavroTest::RectangleRoom(), extras);
        API_Element defaults {};
        defaults.header.type.typeID = API_ZoneID;
        ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
        c.arrange();
        const std::size_t elements = HostDriver::ElementCount();
        const std::size_t blocks = HostDriver::LiveMemoryBlocks();
        const API_Guid untouched = HostDriver::ElementId("W1");
        API_Guid zone = untouched;
        EXPECT_EQ(Create(zone), c.code) << c.name;
        EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_Create"), c.creates) << c.name;
        EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocks) << c.name;
        EXPECT_THAT(HostDriver::Violations(), IsEmpty()) << c.name;
        EXPECT_EQ(ReportTexts().back().rfind(c.lastLine, 0), 0u) << c.name << ": " << ReportTexts().back();
        if (c.code != NoError) {
            EXPECT_EQ(zone, untouched) << c.name;
            EXPECT_EQ(HostDriver::ElementCount(), elements) << c.name;
            continue;
        }
        ASSERT_EQ(HostDriver::ElementCount(), elements + 1) << c.name;
        API_Element made {};
        made.header.guid = zone;
        ASSERT_EQ(ACAPI_Element_Get(&made), NoError) << c.name;
        EXPECT_EQ(made.header.type.typeID, API_ZoneID) << c.name;
        EXPECT_EQ(Utf8(GS::UniString(made.zone.roomName)), "TempZone") << c.name;
        EXPECT_FALSE(made.zone.manual) << c.name;
        EXPECT_EQ(made.zone.refLineFlag, c.referenceLine) << c.name;
        EXPECT_EQ(made.zone.stampGuid, APINULLGuid) << c.name;
        EXPECT_EQ(made.zone.pos.x, 1.5) << c.name;
        EXPECT_EQ(made.zone.pos.y, 2.0) << c.name;
        EXPECT_EQ(made.zone.refPos.x, 1.5) << c.name;
        EXPECT_EQ(made.zone.refPos.y, 2.0) << c.name;
        EXPECT_EQ(made.zone.catInd, defaults.zone.catInd) << c.name;
        EXPECT_EQ(made.zone.roomHeight, defaults.zone.roomHeight) << c.name;
    }
}

} // namespace
