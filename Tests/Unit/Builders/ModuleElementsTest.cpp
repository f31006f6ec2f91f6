#include "BuildingTest.hpp"
#include "FurnitureTest.hpp"

#include "Builders/ModuleElements.hpp"

#include <cmath>
#include <set>

namespace BuilderTests {
namespace {

using Tavro::Builders::LocalDoorData;
using Tavro::Builders::LocalFurnitureData;
using Tavro::Builders::LocalWallData;
using Tavro::Builders::LocalZoneData;
using Tavro::Builders::ModuleElements;
using Tavro::Builders::TemplateElements;
using ::testing::ElementsAre;

// Local to building: a quarter turn to the left, then (10000, 0, 0) mm.
TavroTransform QuarterTurnAt10m() {
    TavroTransform t;
    // Maps local (x, y) to (10000 - y, x), so local (5000, 0) lands on (10000, 5000).
    t.m = {0, -1, 0, 10000, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return t;
}

// Local to building: x mirrored, then (2000, 1000, 0) mm.
TavroTransform MirrorAt() {
    TavroTransform t;
    // Maps local (x, y) to (2000 - x, 1000 + y), so local (1500, 0) lands on (500, 1000). The
    // determinant is -1, which is what marks a mirrored unit.
    t.m = {-1, 0, 0, 2000, 0, 1, 0, 1000, 0, 0, 1, 0, 0, 0, 0, 1};
    return t;
}

// For transforms that must be invertible; a refusal fails the test, though the caller still gets a
// matrix back.
TavroTransform Inverse(const TavroTransform& transform) {
    TavroTransform inverse;
    EXPECT_EQ(ModuleElements::InvertTransform(transform, inverse), NoError);
    return inverse;
}

void ExpectPoint(const TavroPoint3D& point, double x, double y, double z = 0.0) {
    EXPECT_NEAR(point.x, x, 1e-9);
    EXPECT_NEAR(point.y, y, 1e-9);
    EXPECT_NEAR(point.z, z, 1e-9);
}

// Adds an edge together with its guide. Edges and guides are separate containers tied only by the
// edge's position, so an edge meant to have no guide has to be pushed by hand.
void AddEdge(WallGuides& guides, std::vector<int> edge, double width, const char* source = "unit-plan") {
    GS::Array<int>& indices = guides.edges.PushNew();
    for (int index : edge)
        indices.Push(index);
    WallGuide guide;
    guide.source = source;
    guide.geometry.width = width;
    // The key is the index of the edge just added, written as text: "0" for the first edge, "1"
    // for the second.
    guides.guides.Put(GS::UniString::Printf("%u", static_cast<unsigned>(guides.edges.GetSize() - 1)), guide);
}

// Applies the two plan rows and sets z to 0; callers that test heights set z afterwards.
TavroPoint3D ToBuilding(const TavroTransform& transform, double x, double y) {
    const auto& m = transform.m;
    return TavroPoint3D{m[0] * x + m[1] * y + m[3], m[4] * x + m[5] * y + m[7], 0};
}

// A unit whose local 5 x 4 m rectangle of walls is placed by the transform.
TavroUnit RectangleUnit(const char* id, const TavroTransform& transform) {
    TavroUnit unit;
    unit.id = id;
    unit.planTemplateId = "T1";
    unit.globalTransform = transform;
    for (const auto& [x, y] :
         std::vector<std::pair<double, double>>{{0, 0}, {5000, 0}, {5000, 4000}, {0, 4000}}) {
        const auto& m = transform.m;
        // Vertices are stored in building coordinates, so code under test has to apply the inverse
        // to get the 5 x 4 m rectangle back.
        unit.wallGuides.vertices.Push(
            TavroPoint3D{m[0] * x + m[1] * y + m[3], m[4] * x + m[5] * y + m[7], 0});
    }
    // The remainder closes the outline: edge 3 runs from vertex 3 back to vertex 0.
    for (int i = 0; i < 4; ++i)
        AddEdge(unit.wallGuides, {i, (i + 1) % 4}, 200);
    return unit;
}

TEST(ModuleElementsInverse, GeneralAffineInverseElseRefusedAsSingular) {
    TavroTransform scaled; // scale 2 in x, shear of y into x, and a translation
    scaled.m = {2, 0.5, 0, 300, 0, 1, 0, -700, 0, 0, 4, 50, 0, 0, 0, 1};
    const TavroTransform cases[] = {TavroTransform{}, QuarterTurnAt10m(), MirrorAt(), scaled};
    for (const TavroTransform& transform : cases) {
        const TavroTransform inverse = Inverse(transform);
        for (const TavroPoint3D& p : {TavroPoint3D{0, 0, 0}, TavroPoint3D{1234, -567, 89}}) {
            const TavroPoint3D back =
                Tavro::Builders::TransformPoint(inverse, Tavro::Builders::TransformPoint(transform, p));
            ExpectPoint(back, p.x, p.y, p.z);
        }
        EXPECT_EQ(inverse.m[12], 0.0);
        EXPECT_EQ(inverse.m[15], 1.0);
    }
    ExpectPoint(Tavro::Builders::TransformPoint(Inverse(QuarterTurnAt10m()), TavroPoint3D{10000, 5000, 0}),
                5000, 0);

    TavroTransform flat; // z squashed to nothing
    flat.m[10] = 0.0;
    TavroTransform collinear;
    collinear.m = {1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    TavroTransform notFinite;
    notFinite.m[0] = kNaN;
    for (const TavroTransform& singular : {flat, collinear, notFinite}) {
        TavroTransform inverse = QuarterTurnAt10m();
        EXPECT_EQ(ModuleElements::InvertTransform(singular, inverse), APIERR_BADPARS);
        EXPECT_EQ(inverse.m, TavroTransform{}.m);
    }
}

class ModuleElementsTest : public FurnitureTest {};

TEST_F(ModuleElementsTest, SingularTransformIsLoggedAsAWarning) {
    TavroTransform inverse;
    TavroTransform singular;
    singular.m[0] = 0.0;
    EXPECT_EQ(ModuleElements::InvertTransform(singular, inverse), APIERR_BADPARS);
    EXPECT_THAT(LinesWith("[WARNING] HotlinkModuleManager: Unit transform is not invertible"),
                ::testing::SizeIs(1));
}

TEST(ModuleElementsWalls, OnlyUnitGuidesOfUsableEdgesBecomeLocalWalls) {
    TavroUnit unit;
    unit.globalTransform = QuarterTurnAt10m();
    WallGuides& guides = unit.wallGuides;
    // These two vertices are local (0, 0) and (5000, 0) after the inverse turn.
    guides.vertices.Push(TavroPoint3D{10000, 0, 0});
    guides.vertices.Push(TavroPoint3D{10000, 5000, 0});
    AddEdge(guides, {0, 1}, 150);           // kept
    AddEdge(guides, {0, 1}, 0);             // no width
    AddEdge(guides, {0, 1}, 150, "facade"); // the facade's
    AddEdge(guides, {0, 1}, 150, "story-plan");
    AddEdge(guides, {0}, 150);                         // one index
    AddEdge(guides, {-1, 1}, 150);                     // first index negative
    AddEdge(guides, {0, -1}, 150);                     // second index negative
    AddEdge(guides, {0, 2}, 150);                      // past the vertices
    AddEdge(guides, {1, 0}, 250, "");                  // kept, no source
    GS::Array<int>& unguided = guides.edges.PushNew(); // an edge without a guide
    unguided.Push(0);
    unguided.Push(1);

    GS::Array<LocalWallData> walls;
    ModuleElements::CollectLocalUnitWalls(unit, Inverse(unit.globalTransform), 2800, walls);
    // Ten edges go in, and those at index 0 and 8 come out, in that order. Gaps left by rejected
    // edges do not shift the guides of later ones.
    ASSERT_EQ(walls.GetSize(), 2u);
    ExpectPoint(walls[0].begin, 0, 0);
    ExpectPoint(walls[0].end, 5000, 0);
    // Walls stay in millimetres at this stage, unlike the doors, which are collected in metres.
    EXPECT_EQ(walls[0].thickness, 150.0);
    EXPECT_EQ(walls[0].height, 2800.0);
    // Edge 8 names its vertices as 1, 0, so the wall starts at the far end: an edge's direction is
    // kept.
    ExpectPoint(walls[1].begin, 5000, 0);
    EXPECT_EQ(walls[1].thickness, 250.0);
}

TEST(ModuleElementsDoors, UnitDoorsMapToLocalMetresWithTheirFlagKept) {
    struct Case {
        const char* name;
        TavroTransform transform;
        TavroPoint3D direction;
        bool hasDirection;
        double dx, dy;
    };
    const Case cases[] = {
        {"turned direction", QuarterTurnAt10m(), {0, 3, 0}, true, 1, 0},
        {"no direction", QuarterTurnAt10m(), {0, 0, 0}, false, 0, 0},
        {"too short a direction", QuarterTurnAt10m(), {0.0005, 0, 0}, false, 0, 0},
        {"mirrored: flag not inverted", MirrorAt(), {1, 0, 0}, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GS::Array<Transition> transitions;
        const TavroPoint3D at = ToBuilding(c.transform, 1500, 0);
        Transition door = Door("D1", "S1", at.x, at.y, "u1");
        // The turned case maps (0, 3) in the building to (3, 0) locally and then scales it to
        // length 1. Lengths such as 0.0005 count as no direction, which avoids blowing up noise
        // into a unit vector.
        door.direction = c.direction;
        door.isFlipped = true;
        door.scale = 1.25;
        // Stands at the same spot as D1, so nothing but its unit id can keep it out.
        transitions.Push(Door("other unit", "S1", at.x, at.y, "u2"));
        transitions.Push(door);
        Transition window = door;
        // Same unit and same place as the door, so the type alone excludes it.
        window.type = "window";
        transitions.Push(window);
        Transition centred = Door("D2", "S1", 0, 0, "u1");
        // The centre matrix takes precedence over the location. Were the location (0, 0) used, the
        // quarter turn would put this door at local y = 10 m instead of 2 m.
        centred.hasTransforms = centred.hasCenter = true;
        const TavroPoint3D centre = ToBuilding(c.transform, 0, 2000);
        centred.center.m[3] = centre.x;
        centred.center.m[7] = centre.y;
        transitions.Push(centred);

        GS::Array<LocalDoorData> doors;
        ModuleElements::CollectLocalDoors("u1", transitions, Inverse(c.transform), doors);
        ASSERT_EQ(doors.GetSize(), 2u);
        EXPECT_EQ(doors[0].id, "D1");
        EXPECT_NEAR(doors[0].position.x, 1.5, 1e-9);
        EXPECT_NEAR(doors[0].position.y, 0.0, 1e-9);
        EXPECT_EQ(doors[0].hasDirection, c.hasDirection);
        EXPECT_NEAR(doors[0].direction.x, c.dx, 1e-9);
        EXPECT_NEAR(doors[0].direction.y, c.dy, 1e-9);
        // The flag stays as given even under the mirror, where furniture has its flag inverted;
        // the two collectors differ here.
        EXPECT_TRUE(doors[0].isFlipped);
        EXPECT_EQ(doors[0].definitionId, "swing");
        EXPECT_EQ(doors[0].scale, 1.25);
        EXPECT_NEAR(doors[1].position.x, 0.0, 1e-9);
        EXPECT_NEAR(doors[1].position.y, 2.0, 1e-9);
    }
}

TavroSpace Space(const char* spaceTypeId, const char* unitId, const TavroTransform& transform) {
    TavroSpace space;
    space.spaceTypeId = spaceTypeId;
    space.unitId = unitId;
    space.polygon.type = "polygon";
    TavroPolyline& ring = space.polygon.polylines.PushNew();
    ring.type = "ring";
    // Three points of a triangle with unequal legs, so swapped or mirrored axes would show in the
    // result.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {2000, 0}, {2000, 1000}})
        ring.points.Push(ToBuilding(transform, x, y));
    space.labelPosition = ToBuilding(transform, 500, 250);
    // ToBuilding leaves z at 0, so the height is set afterwards; it has to come through unchanged.
    space.labelPosition.z = 3000;
    return space;
}

SpaceType Type(const char* id, const char* displayName, const char* className) {
    SpaceType type;
    type.id = id;
    type.displayName = displayName;
    type.className = className;
    return type;
}

TEST(ModuleElementsZones, UnitSpacesAndTypedSpacesOfTheUnitBecomeLocalZones) {
    const TavroTransform transform = QuarterTurnAt10m();
    TavroSpaceData data;
    data.spaceTypes.Push(Type("st1", "Bedroom", "bedroom"));
    // Has no unit id of its own; the unit is read from the text between the colons.
    data.spaces.Push(Space("UNIT:u7:extra", "", transform));
    // The id u70 starts with u7, so matching by prefix alone would wrongly take this space in.
    data.spaces.Push(Space("UNIT:u70:extra", "", transform));
    data.spaces.Push(Space("st1", "u7", transform));
    data.spaces.Push(Space("st1", "u8", transform));
    // Belongs to the unit, but its type id is not in spaceTypes, so there is no name or category
    // to give it and it is left out.
    data.spaces.Push(Space("unknown", "u7", transform));
    data.spaces.Push(Space("", "u7", transform));

    GS::Array<LocalZoneData> zones;
    ModuleElements::CollectLocalZones("u7", Inverse(transform), data, zones);
    ASSERT_EQ(zones.GetSize(), 2u);
    // The unit's own space is named after the unit's id, while a typed space takes its display
    // name and class name from the type.
    EXPECT_EQ(zones[0].name, "u7");
    EXPECT_EQ(zones[0].category, "");
    EXPECT_FALSE(zones[0].fromSpaceType);
    EXPECT_EQ(zones[1].name, "Bedroom");
    EXPECT_EQ(zones[1].category, "bedroom");
    EXPECT_TRUE(zones[1].fromSpaceType);
    for (const LocalZoneData& zone : zones) {
        EXPECT_EQ(zone.polygon.type, "polygon");
        ASSERT_EQ(zone.polygon.polylines.GetSize(), 1u);
        EXPECT_EQ(zone.polygon.polylines[0].type, "ring");
        ExpectPoint(zone.polygon.polylines[0].points[1], 2000, 0);
        ExpectPoint(zone.polygon.polylines[0].points[2], 2000, 1000);
        ExpectPoint(zone.labelPosition, 500, 250, 3000);
    }
}

FurnitureObject Furniture(const char* unitId, const TavroPoint3D& location, const TavroPoint3D& direction,
                          bool flipped) {
    FurnitureObject object;
    // The unit id is part of the object's id, so a result shows which unit it was taken from.
    object.id = GS::UniString("f-") + unitId;
    object.planObjectTemplateId = "t1";
    object.unitId = unitId;
    object.storyId = "S1";
    object.location = location;
    object.direction = direction;
    object.isFlipped = flipped;
    return object;
}

TEST_F(ModuleElementsTest, FurnitureOfTheFirstUnitOnlyMapsLocallyAndFlipsWhenItMirrors) {
    struct Case {
        const char* name;
        TavroTransform transform;
        TavroPoint3D direction;
        double dx, dy, dz;
        bool flipped;
    };
    const Case cases[] = {
        {"turned", QuarterTurnAt10m(), {0, 2, 0}, 1, 0, 0, false},
        {"mirrored", MirrorAt(), {1, 0, 0}, -1, 0, 0, true},
        {"no direction stays", QuarterTurnAt10m(), {0, 0, 0}, 0, 0, 0, false},
        {"vertical direction stays", QuarterTurnAt10m(), {0, 0, 1}, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TavroUnit first = RectangleUnit("u1", c.transform);
        // Units of one template share a layout, so collecting from both would put the same pieces
        // into the module twice.
        const TavroUnit second = RectangleUnit("u2", TavroTransform{});
        TavroPoint3D at = ToBuilding(c.transform, 700, 300);
        at.z = 40;
        // The second unit's object is listed first, so the choice has to follow the order of the
        // units and not that of the objects.
        const GS::Array<FurnitureObject> objects = {Furniture("u2", {}, {1, 0, 0}, false),
                                                    Furniture("u1", at, c.direction, false)};
        GS::Array<LocalFurnitureData> furniture;
        ModuleElements::CollectLocalFurniture({&first, &second}, objects, furniture);
        ASSERT_EQ(furniture.GetSize(), 1u);
        EXPECT_EQ(furniture[0].id, "f-u1");
        EXPECT_EQ(furniture[0].planObjectTemplateId, "t1");
        EXPECT_EQ(furniture[0].storyId, "S1");
        ExpectPoint(furniture[0].location, 700, 300, 40);
        // A zero direction stays zero instead of being divided by its length, and a vertical one
        // is untouched by a turn in plan.
        ExpectPoint(furniture[0].direction, c.dx, c.dy, c.dz);
        // The input flag is false throughout, so true in the mirrored case comes from the
        // transform's negative determinant.
        EXPECT_EQ(furniture[0].isFlipped, c.flipped);
    }
    // One line per case. The 2 counts the units passed in, not those that supplied furniture.
    EXPECT_THAT(LinesWith("[INFO] HotlinkModuleManager: Collected 1 furniture items across 2 units"),
                ::testing::SizeIs(4));
    GS::Array<LocalFurnitureData> none;
    const TavroUnit unit = RectangleUnit("u9", TavroTransform{});
    ModuleElements::CollectLocalFurniture({&unit}, {Furniture("u1", {}, {}, false)}, none);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(Logged(
        "[WARNING] HotlinkModuleManager: No furniture found for any of the 1 units in template group"));
}

// What the model holds of each type, and the record's heads matching it one to one.
void ExpectRecordMatchesModel(const TemplateElements& record) {
    // Stops here on a mismatch, because the loop reads both arrays with one index.
    ASSERT_EQ(record.elementHeads.GetSize(), record.elementGuids.GetSize());
    std::set<std::string> seen;
    for (USize i = 0; i < record.elementHeads.GetSize(); ++i) {
        const API_Elem_Head& head = record.elementHeads[i];
        EXPECT_EQ(head.guid, record.elementGuids[i]);
        // insert reports false for a guid already in the set, so an element recorded twice is
        // caught even if the totals happen to agree.
        EXPECT_TRUE(seen.insert(APIGuidToString(head.guid).ToCStr().Get()).second) << "recorded twice";
        API_Element element = BuilderTest::Element(head.guid);
        EXPECT_EQ(element.header.type.typeID, head.type.typeID);
        EXPECT_EQ(element.header.floorInd, 0);
    }
    // Counts the model by type. Each recorded guid was found above and none repeats, so equal
    // totals leave no room for an element that was created but not recorded.
    USize inModel = 0;
    for (API_ElemTypeID type : {API_WallID, API_DoorID, API_ZoneID, API_LabelID, API_ObjectID})
        inModel += ElementsOf(type).GetSize();
    EXPECT_EQ(inModel, record.elementHeads.GetSize());
}

std::vector<API_ElemTypeID> Types(const TemplateElements& record) {
    std::vector<API_ElemTypeID> types;
    for (const API_Elem_Head& head : record.elementHeads)
        types.push_back(head.type.typeID);
    return types;
}

// A unit with one door on its first wall, a typed room and its own unit space, and a chair.
struct Fixture {
    explicit Fixture(const TavroTransform& transform) : unit(RectangleUnit("u1", transform)) {
        Transition door = Door("D1", "S1", 0, 0, "u1");
        // Local (2500, 0) is the middle of the first 5 m wall, so the door finds its host
        // whichever transform is used.
        door.location = ToBuilding(transform, 2500, 0);
        transitions.Push(door);
        spaceData.spaceTypes.Push(Type("st1", "Living", "living room"));
        spaceData.spaces.Push(Space("st1", "u1", transform));
        spaceData.spaces.Push(Space("UNIT:u1:S1", "", transform));
        furniture.Push(Furniture("u1", ToBuilding(transform, 1000, 1000), {1, 0, 0}, false));
        templates.Push(Template("t1", "Chair"));
        record.templateName = "T1";
        // The record points at members of this same object, so a Fixture must not be copied or
        // moved.
        record.units = {&unit, &sibling};
    }
    // Runs inside a command, as model changes require. With false, the three optional inputs are
    // null pointers, which is different from passing empty arrays.
    GSErrCode Create(bool everything = true) {
        return BuilderTest::InCommand([&] {
            return ModuleElements::CreateTempElementsForTemplate(
                unit, Inverse(unit.globalTransform), 2700, transitions, record,
                everything ? &spaceData : nullptr, everything ? &furniture : nullptr,
                everything ? &templates : nullptr);
        });
    }
    TavroUnit unit;
    // Brings no doors, rooms or furniture; it makes the template group two units strong, as the
    // log line reports.
    TavroUnit sibling = RectangleUnit("u2", TavroTransform{});
    GS::Array<Transition> transitions;
    TavroSpaceData spaceData;
    GS::Array<FurnitureObject> furniture;
    GS::Array<FurnitureTemplate> templates;
    TemplateElements record;
};

TEST_F(ModuleElementsTest, TemplateElementsAreMadeLocallyOnFloorZeroAndRecordedInOrder) {
    for (const TavroTransform& transform : {QuarterTurnAt10m(), MirrorAt()}) {
        // The second pass counts the model's elements from scratch, so the first pass's elements
        // and caches must be gone before its fixture is built.
        HostDriver::ResetModel();
        ResetCaches();
        Fixture fixture(transform);
        ASSERT_EQ(fixture.Create(), NoError);
        // The typed room is followed by its label, while the unit's own space gets none. That puts
        // the door at index 4, the unit's zone at 7 and the chair at 8, which the checks below
        // rely on.
        EXPECT_THAT(Types(fixture.record),
                    ElementsAre(API_WallID, API_WallID, API_WallID, API_WallID, API_DoorID, API_ZoneID,
                                API_LabelID, API_ZoneID, API_ObjectID));
        ExpectRecordMatchesModel(fixture.record);

        const API_Element wall = Element(fixture.record.elementGuids[0]);
        EXPECT_NEAR(wall.wall.begC.x, 0.0, 1e-9);
        EXPECT_NEAR(wall.wall.endC.x, 5.0, 1e-9);
        EXPECT_NEAR(wall.wall.endC.y, 0.0, 1e-9);
        EXPECT_NEAR(wall.wall.thickness, 0.2, 1e-9);
        EXPECT_FALSE(Element(fixture.record.elementGuids[4]).door.openingBase.reflected)
            << "doors not flipped";
        const API_Element chair = Element(fixture.record.elementGuids[8]);
        EXPECT_NEAR(chair.object.pos.x, 1.0, 1e-9);
        EXPECT_NEAR(chair.object.pos.y, 1.0, 1e-9);
        // Of the two transforms, only the mirror has a negative first entry (-1 against 0), so the
        // test works as "is mirrored" here.
        EXPECT_EQ(chair.object.reflected, transform.m[0] < 0) << "furniture flipped when mirrored";
        EXPECT_EQ(GS::UniString(Element(fixture.record.elementGuids[7]).zone.roomName), "u1");
        ExpectCleanCase();
    }
    EXPECT_TRUE(
        Logged("[INFO] HotlinkModuleManager: Temp elements for template 'T1': 4 walls, 1 doors (0 skipped), "
               "2 zones (0 skipped), 1 furniture (0 skipped)"));
    EXPECT_THAT(LinesWith("Collected 1 furniture items across 2 units in template group"),
                ::testing::SizeIs(2));
}

TEST_F(ModuleElementsTest, WithoutOptionalDataOnlyWallsAndDoorsAreMade) {
    Fixture fixture(QuarterTurnAt10m());
    // No wall is near this point, so the door is counted as skipped and the call still succeeds.
    fixture.transitions.Push(Door("far", "S1", 90000, 90000, "u1"));
    ASSERT_EQ(fixture.Create(false), NoError);
    EXPECT_THAT(Types(fixture.record),
                ElementsAre(API_WallID, API_WallID, API_WallID, API_WallID, API_DoorID));
    ExpectRecordMatchesModel(fixture.record);
    EXPECT_TRUE(
        Logged("[INFO] HotlinkModuleManager: Temp elements for template 'T1': 4 walls, 1 doors (1 skipped), "
               "0 zones (0 skipped), 0 furniture (0 skipped)"));
}

TEST_F(ModuleElementsTest, AZoneWhoseLabelFailsRecordsNoEarlierLabel) {
    Fixture fixture(QuarterTurnAt10m());
    // Without a door the creations are numbered as the comment below lists them; one door would
    // shift the label from 8 to 9.
    fixture.transitions.Clear();
    fixture.furniture.Clear();
    fixture.spaceData.spaces[1] = fixture.spaceData.spaces[0]; // two typed rooms, both labelled
    // Creations: 4 walls, zone, label, zone, then the second label fails.
    HostDriver::FailNthCall("ACAPI_Element_Create", 8, APIERR_MEMFULL);
    ASSERT_EQ(fixture.Create(), NoError);
    // The second zone is kept without a label. A label guid left over from the first room would
    // appear here as a second label entry.
    EXPECT_THAT(Types(fixture.record), ElementsAre(API_WallID, API_WallID, API_WallID, API_WallID, API_ZoneID,
                                                   API_LabelID, API_ZoneID));
    ExpectRecordMatchesModel(fixture.record);
}

TEST_F(ModuleElementsTest, AFailedElementIsLoggedAndCountedAndTheNextOneMade) {
    struct Case {
        const char* name;
        // Position among all element creations, counted from 1 in the order walls, doors, zones. 1
        // is wall 0, and 6 is the typed room after four walls and the door.
        int failedCreation;
        std::vector<API_ElemTypeID> types;
        const char* warning;
        const char* summary;
    };
    const Case cases[] = {
        {"the door's wall",
         1,
         {API_WallID, API_WallID, API_WallID, API_ZoneID, API_LabelID, API_ZoneID},
         "[WARNING] HotlinkModuleManager: Failed to create temp wall 0 for template 'T1': error -2130313214",
         "3 walls, 0 doors (1 skipped), 2 zones (0 skipped)"},
        {"the typed room",
         6,
         {API_WallID, API_WallID, API_WallID, API_WallID, API_DoorID, API_ZoneID},
         "[WARNING] HotlinkModuleManager: Failed to create temp zone 'Living' for template 'T1': error "
         "-2130313214",
         "4 walls, 1 doors (0 skipped), 1 zones (1 skipped)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetModel();
        ResetCaches();
        Fixture fixture(QuarterTurnAt10m());
        fixture.furniture.Clear();
        HostDriver::FailNthCall("ACAPI_Element_Create", c.failedCreation, APIERR_MEMFULL);
        ASSERT_EQ(fixture.Create(), NoError);
        // Losing wall 0 takes its door along, since the door is not moved to another wall. Losing
        // the typed room also means no label is attempted, while the unit's own zone is still
        // made.
        EXPECT_THAT(Types(fixture.record), ::testing::ElementsAreArray(c.types));
        ExpectRecordMatchesModel(fixture.record);
        EXPECT_TRUE(Logged(c.warning));
        EXPECT_THAT(LinesWith(c.summary), ::testing::SizeIs(1));
        ExpectCleanCase();
    }
}

TEST_F(ModuleElementsTest, ATemplateWithoutUnitWallsMakesNothing) {
    Fixture fixture(QuarterTurnAt10m());
    for (const char* key : {"0", "1", "2", "3"})
        fixture.unit.wallGuides.guides.Get(key).source = "facade";
    EXPECT_EQ(fixture.Create(), APIERR_BADPARS);
    EXPECT_TRUE(fixture.record.elementHeads.IsEmpty());
    ExpectRecordMatchesModel(fixture.record);
    EXPECT_TRUE(Logged("[WARNING] HotlinkModuleManager: Template 'T1' has no unit walls - skipping"));
}

} // namespace
} // namespace BuilderTests
