#include "BuilderTest.hpp"

#include "Builders/BuildingOrchestrator.hpp"

#include <string>
#include <vector>

namespace {

using namespace BuilderTests;
using Tavro::Builders::BuildingOrchestrator;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using WallSegment = BuildingOrchestrator::WallSegment;
using WallSlabPair = BuildingOrchestrator::WallSlabPair;
using BuildingWallsTest = BuilderTest;

// Makes a 4 m wall along x, in millimetres; y tells the walls of a test apart. Kinds 1, 2 and 3 go
// to the story, unit and facade wall layers, and 0 has no layer of its own. The facade flag
// follows from the kind, so the two cannot disagree.
WallSegment Seg(double y, Int32 kind, short floor = 0) {
    WallSegment segment;
    segment.start = {0.0, y, 0.0};
    segment.end = {4000.0, y, 0.0};
    segment.thickness = 250.0;
    segment.height = 2800.0;
    segment.floor = floor;
    segment.kind = kind;
    segment.isFacade = kind == 3;
    return segment;
}

API_AttributeIndex LayerNamed(const char* name) {
    API_Attribute attribute {};
    attribute.header.typeID = API_LayerID;
    std::snprintf(attribute.header.name, sizeof attribute.header.name, "%s", name);
    return ACAPI_Attribute_Get(&attribute) == NoError ? attribute.header.index : APIInvalidAttributeIndex;
}

// The walls hold successes only, so after a failure their positions no longer match those of the
// segments.
struct Created {
    GS::Array<API_Guid> walls;
    GS::Array<WallSlabPair> pairs;
    BuildingOrchestrator::ElementCounts counts;
};

// Expects NoError even where the host refuses a wall; a caller learns of that from the counts.
Created CreateAll(const GS::Array<WallSegment>& segments) {
    Created created;
    EXPECT_EQ(BuilderTest::InCommand([&] {
                  return BuildingOrchestrator::CreateWallsFromSegments(segments, created.walls, created.pairs,
                                                                       created.counts);
              }),
              NoError);
    return created;
}

// The order matters to the tests: the facade wall is at index 2, which makes it the third
// creation, and each y is 1000 times the index.
GS::Array<WallSegment> OneOfEachKind() {
    GS::Array<WallSegment> segments;
    segments.Push(Seg(0.0, 1));
    segments.Push(Seg(1000.0, 2));
    segments.Push(Seg(2000.0, 3));
    segments.Push(Seg(3000.0, 0));
    return segments;
}

TEST_F(BuildingWallsTest, AWallPerSegmentOnTheLayerOfItsKindWithFacadeWallsPairedToTheFloorAbove) {
    GS::Array<WallSegment> segments = OneOfEachKind();
    const Created created = CreateAll(segments);

    EXPECT_EQ(created.counts.succeeded, 4);
    EXPECT_EQ(created.counts.failed, 0);
    ASSERT_EQ(created.walls.GetSize(), 4u);
    // Read from a wall added directly to the host, which shows the layer of the wall defaults. It
    // is added after CreateAll, so it is not among the created walls.
    const API_AttributeIndex defaultsLayer = Element(HostDriver::AddElement(API_WallID)).header.layer;
    const API_AttributeIndex layers[] = {LayerNamed("Tavro Story Walls"), LayerNamed("Tavro Unit Walls"),
                                         LayerNamed("Tavro Facade Walls"), defaultsLayer};
    for (UIndex i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const API_Element element = Element(created.walls[i]);
        // Without this, a layer that was never made could pass as equal to an invalid index on the
        // element.
        EXPECT_NE(layers[i], APIInvalidAttributeIndex);
        EXPECT_EQ(element.header.layer, layers[i]);
        // Segments are in millimetres and elements in metres: 2000 becomes 2.0, the thickness 250
        // becomes 0.25 and the height 2800 becomes 2.8.
        EXPECT_DOUBLE_EQ(element.wall.begC.y, segments[i].start.y / 1000.0);
        EXPECT_DOUBLE_EQ(element.wall.thickness, 0.25);
        EXPECT_DOUBLE_EQ(element.wall.height, 2.8);
    }
    ASSERT_EQ(created.pairs.GetSize(), 1u);
    EXPECT_EQ(created.pairs[0].wall, created.walls[2]);
    // The pair names the floor of the slab, not of the wall: a wall on floor 0 is paired with
    // floor 1.
    EXPECT_EQ(created.pairs[0].slabFloor, 1);
}

TEST_F(BuildingWallsTest, AFailedWallIsCountedWithItsErrorLineAndTheOthersGoOn) {
    // The host counts calls from 1 and the log counts segments from 0, so the third call is "wall
    // 2" in the error line.
    HostDriver::FailNthCall("ACAPI_Element_Create", 3, APIERR_GENERAL);
    const Created created = CreateAll(OneOfEachKind());
    EXPECT_EQ(created.counts.succeeded, 3);
    EXPECT_EQ(created.counts.failed, 1);
    EXPECT_EQ(created.walls.GetSize(), 3u);
    EXPECT_TRUE(created.pairs.IsEmpty()) << "the facade wall was the one refused";
    EXPECT_THAT(
        LinesWith("[ERROR] BuildingOrchestrator: "),
        ElementsAre(GS::UniString::Printf("[ERROR] BuildingOrchestrator: Failed to create wall 2: error %d "
                                          "(start: 0.0,2000.0 end: 4000.0,2000.0 thickness: 250.0 height: "
                                          "2800.0 floor: 0)",
                                          static_cast<int>(APIERR_GENERAL))
                        .ToCStr()
                        .Get()));
}

TEST_F(BuildingWallsTest, AMissingLayerFallsBackToTheDefaultsLayer) {
    // The layer does not exist yet, so it has to be created first. Refusing that costs the wall
    // its layer but not its creation.
    HostDriver::FailNthCall("ACAPI_Attribute_Create", 1, APIERR_GENERAL);
    GS::Array<WallSegment> segments;
    segments.Push(Seg(0.0, 2));
    const Created created = CreateAll(segments);
    ASSERT_EQ(created.counts.succeeded, 1);
    EXPECT_TRUE(
        Logged("[WARNING] BuildingOrchestrator: Failed to get layer for wall type, using default layer"));
    EXPECT_EQ(Element(created.walls[0]).header.layer,
              Element(HostDriver::AddElement(API_WallID)).header.layer);
}

TEST_F(BuildingWallsTest, CreatedWallsAreMergedInOneCall) {
    const Created created = CreateAll(OneOfEachKind());
    ASSERT_EQ(InCommand([&] {
                  BuildingOrchestrator::MergeCreatedWalls(created.walls);
                  // An empty list must not reach the host, which is why the call count below stays
                  // at 1.
                  BuildingOrchestrator::MergeCreatedWalls({});
                  return NoError;
              }),
              NoError);
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_Merge_Elements"), 1);
    EXPECT_THAT(HostDriver::Merges(),
                ElementsAre(std::vector<API_Guid>(created.walls.begin(), created.walls.end())));

    // The count starts when the failure is set: one merge has already been made, and 1 still means
    // the next one.
    HostDriver::FailNthCall("ACAPI_Element_Merge_Elements", 1, APIERR_GENERAL);
    // The lambda returns NoError by itself, so a failed merge shows only as a warning in the log,
    // and the walls stay unmerged.
    ASSERT_EQ(InCommand([&] {
                  BuildingOrchestrator::MergeCreatedWalls(created.walls);
                  return NoError;
              }),
              NoError);
    EXPECT_TRUE(Logged(GS::UniString::Printf("[WARNING] BuildingOrchestrator: Wall merge failed: error %d",
                                             static_cast<int>(APIERR_GENERAL))
                           .ToCStr()
                           .Get()));
}

class TrimmingTest : public BuildingWallsTest {
protected:
    void SetUp() override {
        BuildingWallsTest::SetUp();
        lower = HostDriver::AddElement(API_WallID);
        top = HostDriver::AddElement(API_WallID, APINULLGuid, 1);
        slabAbove = HostDriver::AddElement(API_SlabID, APINULLGuid, 1);
        pairs.Push(WallSlabPair{lower, 1});
        // The wall on floor 1 asks for a slab on floor 2, which slabByFloor does not hold, as for
        // the top floor of a building.
        pairs.Push(WallSlabPair{top, 2});
        slabByFloor.Add(1, slabAbove);
    }
    // May be called again within a test: it passes the current pairs, including those added since
    // the last call.
    GSErrCode Trim() {
        return InCommand([&] { return BuildingOrchestrator::ApplySEOTrimming(pairs, slabByFloor); });
    }

    API_Guid lower {}, top {}, slabAbove {};
    GS::Array<WallSlabPair> pairs;
    GS::HashTable<short, API_Guid> slabByFloor;
};

TEST_F(TrimmingTest, TheSlabAboveIsSubtractedAndTheTopFloorIsLeftAlone) {
    ASSERT_EQ(Trim(), NoError);
    const auto links = HostDriver::SolidLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].target, lower);
    EXPECT_EQ(links[0].operatorElem, slabAbove);
    EXPECT_EQ(links[0].operation, APISolid_Substract);
    EXPECT_EQ(links[0].flags, 0u);
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_SolidLink_Create"), 1)
        << "no link is tried for the top floor";
    EXPECT_TRUE(Logged("[INFO] BuildingOrchestrator: SEO trimming: 1 successful, 0 failed"));
}

TEST_F(TrimmingTest, AnExistingLinkIsASuccessAndAnyOtherRefusalAFailure) {
    ASSERT_EQ(Trim(), NoError);
    // The same link is asked for twice. The second run still reports a success, without a warning,
    // and the host holds one link, so trimming can be repeated.
    ASSERT_EQ(Trim(), NoError);
    EXPECT_THAT(HostDriver::SolidLinks(), SizeIs(1u));
    EXPECT_THAT(LinesWith("SEO trimming: "),
                ElementsAre("[INFO] BuildingOrchestrator: SEO trimming: 1 successful, 0 failed",
                            "[INFO] BuildingOrchestrator: SEO trimming: 1 successful, 0 failed"));
    EXPECT_THAT(LinesWith("[WARNING]"), IsEmpty());

    pairs.Push(WallSlabPair{HostDriver::AddElement(API_WallID), 1});
    // The top floor pair makes no call, so the new wall's link is the second call of this run,
    // after the one for the existing link.
    HostDriver::FailNthCall("ACAPI_Element_SolidLink_Create", 2, APIERR_GENERAL);
    ASSERT_EQ(Trim(), NoError);
    EXPECT_TRUE(Logged(GS::UniString::Printf("[WARNING] BuildingOrchestrator: Failed to apply SEO: error %d",
                                             static_cast<int>(APIERR_GENERAL))
                           .ToCStr()
                           .Get()));
    // The existing link is the success and the refused one the failure. Trim still returns
    // NoError, so a refused link does not stop the import.
    EXPECT_TRUE(Logged("[INFO] BuildingOrchestrator: SEO trimming: 1 successful, 1 failed"));
    EXPECT_THAT(HostDriver::SolidLinks(), SizeIs(1u));
}

} // namespace
