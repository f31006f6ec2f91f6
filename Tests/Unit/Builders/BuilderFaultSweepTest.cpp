#include "BuilderTest.hpp"
#include "FaultSweep.hpp"

#include "Builders/SlabBuilder.hpp"
#include "Builders/WallBuilder.hpp"

namespace {

using namespace BuilderTests;
using namespace Tavro::Builders;
using ::testing::Contains;
using ::testing::IsEmpty;
using BuilderFaultSweep = BuilderTest;

// One story of a building, as the import's phases make it, in one undoable command.
GSErrCode BuildStory() {
    GSErrCode first = NoError;
    auto keep = [&first](GSErrCode err) {
        if (first == NoError)
            first = err;
    };
    API_Guid slab, wall, zone, gfa;
    const TavroPolygon withHole = Polygon({{{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}},
                                           {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}}});
    keep(SlabBuilder::CreateSlab(withHole, 500.0, 0, 0.0, slab));
    API_AttributeIndex layer = APIInvalidAttributeIndex;
    keep(LayerManager::GetLayerForWallType(3, layer));
    keep(WallBuilder::CreateWall(TavroPoint3D{0, 0, 0}, TavroPoint3D{4000, 0, 0}, 300.0, 0, 0.0, wall, 0.0,
                                 layer, true, 3));
    PlanContainer container;
    container.bounds = kSquare;
    SpaceType living;
    living.displayName = "Living";
    living.className = "living room";
    keep(ZoneBuilder::CreateZoneFromContainer(container, &living, 0, TavroTransform(), zone));
    keep(ZoneBuilder::CreateGFAZone(kSquare, "GFA", "Circulation", 0, gfa));
    return first;
}

TEST_F(BuilderFaultSweep, EveryHostFaultOfAStoryIsCleanlyRefused) {
    TavroTest::Flow flow;
    flow.name = "slab, facade wall and zones";
    flow.setup = [] {
        HostDriver::ResetModel();
        ResetCaches();
    };
    flow.action = [] {
        return TavroTest::FlowAnswer::Code(ACAPI_CallUndoableCommand("Import Story", BuildStory));
    };
    flow.teardown = [] { ResetCaches(); };
    const TavroTest::SweepReport report = TavroTest::RunFaultSweep(flow);
    EXPECT_THAT(report.problems, IsEmpty());
    EXPECT_EQ(report.runs, 1 + static_cast<int>(report.calls.size()) + report.allocations);
    EXPECT_THAT(report.calls, Contains("ACAPI_Element_SetProperty"));
    EXPECT_THAT(report.calls, Contains("ACAPI_Attribute_Create"));
}

} // namespace
