#include "ZoneBoundary/ZoneBoundaryUtils.hpp"

#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"
#include "TestSegments.hpp"
#include "Utf8.hpp"
#include "WallProjects.hpp"

#include <cmath>
#include <functional>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using TavroTest::At;
using TavroTest::Utf8;

// The zone text of the 4 x 5 m room: its inner faces, every wall exterior; by the temporary zone
// from the host's lowest-leftmost corner, by the wall graph from the wall the ray meets.
const char* const kRoomText =
    R"({"bounds":{"type":"polygon","polylines":[{"type":"polyline","points":[[100,100,0],[3900,100,0],)"
    R"([3900,4900,0],[100,4900,0],[100,100,0]]}]},"adjacentSegments":[)"
    R"({"type":"outer","lineSegment":{"type":"line_segment","points":[[100,100,0],[3900,100,0]]}},)"
    R"({"type":"outer","lineSegment":{"type":"line_segment","points":[[3900,100,0],[3900,4900,0]]}},)"
    R"({"type":"outer","lineSegment":{"type":"line_segment","points":[[3900,4900,0],[100,4900,0]]}},)"
    R"({"type":"outer","lineSegment":{"type":"line_segment","points":[[100,4900,0],[100,100,0]]}}],)"
    R"("reference":{"x":1500.0,"y":2000.0}})";
const char* const kRoomTextFromWalls =
    R"({"bounds":{"type":"polygon","polylines":[{"type":"polyline","points":[[3900,100,0],[3900,4900,0],)"
    R"([100,4900,0],[100,100,0],[3900,100,0]]}]},"adjacentSegments":[)"
    R"({"type":"outer","lineSegment":{"type":"line_segment","points":[[3900,100,0],[3900,4900,0]]}},)"
    R"({"type":"outer","lineSegment":{"type":"line_segment","points":[[3900,4900,0],[100,4900,0]]}},)"
    R"({"type":"outer","lineSegment":{"type":"line_segment","points":[[100,4900,0],[100,100,0]]}},)"
    R"({"type":"outer","lineSegment":{"type":"line_segment","points":[[100,100,0],[3900,100,0]]}}],)"
    R"("reference":{"x":1500.0,"y":2000.0}})";

// The extraction in the model: whatever road it takes, the temporary zone is gone afterwards,
// every handle is released and no undo rule is broken.
class ZoneExtractionTest : public TavroTest::HostTest {
protected:
    ZoneBoundaryUtils::ZoneExtractionResult Extract(double x, double y) {
        const std::size_t elements = HostDriver::ElementCount();
        const std::size_t blocks = HostDriver::LiveMemoryBlocks();
        auto result = ZoneBoundaryUtils::ExtractZoneDataAtPoint(At(x, y));
        EXPECT_EQ(HostDriver::ElementCount(), elements);
        EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocks);
        EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
        EXPECT_THAT(HostDriver::Violations(), IsEmpty());
        return result;
    }
};

// Road 1 is the temporary zone; road 2, the wall graph, runs when no zone is made or the zone
// yields no text, outside any undoable command.
TEST_F(ZoneExtractionTest, BothRoadsGiveTheRoomsZoneText) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool wallGraph;
    };
    const Case cases[] = {
        {"temporary zone", [] {}, false},
        {"creation fails",
         [] { HostDriver::FailCallsFor("ACAPI_Element_Create", "zone", APIERR_IRREGULARPOLY); }, true},
        {"zone made, outline unreadable",
         [] { HostDriver::FailNthCall("ACAPI_Element_GetMemo", 1, APIERR_GENERAL); }, true},
        {"zone made, outline a line", [] {}, true},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        TavroTest::ProjectExtras extras;
        if (std::string(c.name) == "zone made, outline a line")
            extras.rooms = R"([{"at":[1.5,2],"method":"both","outline":[[1,1],[2,1],[3,1]]}])";
        TavroTest::OpenWalls(TavroTest::RectangleRoom(), extras);
        c.arrange();
        auto result = Extract(1.5, 2.0);
        ASSERT_TRUE(result.success) << c.name << ": " << Utf8(result.errorMessage);
        EXPECT_EQ(Utf8(result.zoneJson), c.wallGraph ? kRoomTextFromWalls : kRoomText) << c.name;
        EXPECT_EQ(result.referenceX, 1500.0) << c.name;
        EXPECT_EQ(result.referenceY, 2000.0) << c.name;
        EXPECT_EQ(result.errorMessage, GS::UniString()) << c.name;
        EXPECT_EQ(Logged("[INFO] ZoneBoundaryUtils: Wall-based boundary detection succeeded"), c.wallGraph)
            << c.name;
        EXPECT_TRUE(Logged(
            "[INFO] ZoneBoundaryUtils: Successfully extracted zone boundary data with reference point"))
            << c.name;
        auto steps = HostDriver::UndoSteps();
        ASSERT_EQ(steps.size(), 1u) << c.name;
        EXPECT_EQ(steps[0].name, "Extract Zone Boundary") << c.name;
    }
}

// The failure text carries the code of the zone creation: the second attempt's after a host
// error, the first one's when it was no host error, 0 when a zone was made but gave no text.
TEST_F(ZoneExtractionTest, AFailureCarriesTheCodeOfTheZoneCreation) {
    struct Case {
        const char* name;
        API_Coord point {};
        std::function<void()> arrange;
        int code;
    };
    const Case cases[] = {
        {"outside every room", At(10, 2), [] {}, -2130313102},
        {"first attempt refused otherwise", At(10, 2),
         [] { HostDriver::FailNthCall("ACAPI_Element_Create", 1, APIERR_GENERAL); }, -2130313102},
        {"defaults with no host code", At(10, 2),
         [] { HostDriver::FailNthCall("ACAPI_Element_GetDefaults", 1, -7); }, -7},
        {"zone made, no text, no walls", At(1.5, 2),
         [] {
             HostDriver::FailNthCall("ACAPI_Element_GetMemo", 1, APIERR_GENERAL);
             HostDriver::FailNthCall("ACAPI_Element_GetElemList", 1, APIERR_GENERAL);
         },
         0},
        {"a point that is not finite", At(NAN, 2), [] {}, -2130313102},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        TavroTest::OpenWalls(TavroTest::RectangleRoom());
        c.arrange();
        auto result = Extract(c.point.x, c.point.y);
        const std::string text =
            "Failed to extract zone boundary (error: " + std::to_string(c.code) +
            "). Automatic zone creation failed and wall-based detection could not find an "
            "enclosed area. Try placing a zone manually in Archicad first.";
        EXPECT_FALSE(result.success) << c.name;
        EXPECT_EQ(Utf8(result.errorMessage), text) << c.name;
        EXPECT_EQ(result.zoneJson, GS::UniString()) << c.name;
        EXPECT_EQ(result.referenceX, 0.0) << c.name;
        EXPECT_EQ(result.referenceY, 0.0) << c.name;
        EXPECT_EQ(ReportTexts().back(), "[ERROR] ZoneBoundaryUtils: " + text) << c.name;
    }
}

// A temporary zone that the host does not delete is deleted once more; one that stays is named
// in an error line.
TEST_F(ZoneExtractionTest, ATemporaryZoneThatStaysIsDeletedAgainOrReported) {
    TavroTest::OpenWalls(TavroTest::RectangleRoom());
    HostDriver::FailNthCall("ACAPI_Element_Delete", 1, APIERR_GENERAL);
    const std::size_t elements = HostDriver::ElementCount();
    EXPECT_TRUE(ZoneBoundaryUtils::ExtractZoneDataAtPoint(At(1.5, 2.0)).success);
    EXPECT_EQ(HostDriver::ElementCount(), elements);
    EXPECT_TRUE(Logged("[WARNING] ZoneBoundaryUtils: Failed to delete temporary zone (error: -2130313215)"));
    EXPECT_THAT(ReportTexts(), Not(Contains(HasSubstr("stays in the model"))));

    HostDriver::FailNthCall("ACAPI_Element_Delete", 1, APIERR_GENERAL);
    HostDriver::FailNthCall("ACAPI_Element_Delete", 2, APIERR_GENERAL);
    EXPECT_TRUE(ZoneBoundaryUtils::ExtractZoneDataAtPoint(At(1.5, 2.0)).success);
    ASSERT_EQ(HostDriver::ElementCount(), elements + 1);
    const std::string zone = HostDriver::UndoSteps().back().created.at(0);
    EXPECT_TRUE(Logged("[ERROR] ZoneBoundaryUtils: Temporary zone " + zone +
                       " could not be deleted and stays in the model (error: -2130313215)"));
}

} // namespace
