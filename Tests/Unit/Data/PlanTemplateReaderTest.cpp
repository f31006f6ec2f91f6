/*
 * Runs PlanTemplateParser over short JSON texts and one fixture file to pin down which input makes
 * a whole plan fail and which entries are merely left out. Inline members are wrapped by Plan()
 * into a document whose required fields are valid, parsed into a PlanTemplate, and the resulting
 * lists and defaults are compared. A failing plan returns false with an error text, while a
 * dropped entry either leaves a line in the host report or vanishes silently, which is why some
 * tests also check ReportTexts(). Space types are parsed on their own as well, without a plan
 * around them.
 */
#include "DataTestSupport.hpp"

namespace {

using namespace DataTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PlanTemplateReader = ReaderTest;
using P = PlanTemplateParser;

// A valid three-point outline. A container that uses it as bounds can only be dropped for some
// other reason, which keeps the cases below apart.
const char* const kPolygon =
    R"({"type":"polygon","polylines":[{"type":"polyline","points":[[0,0,0],[1000,0,0],[1000,1000,0]]}]})";

// Puts members behind the required fields and adds the comma only when there is something to
// separate, so Plan("") is still valid JSON. The argument is a list of name and value pairs
// without outer braces.
std::string Plan(const std::string& members) {
    return R"({"planTemplate":{"type":"plan_template","planType":"unit","id":"P1")" +
           (members.empty() ? "" : "," + members) + "}}";
}

// The cases go deeper step by step: unparsable text, wrong root, then planTemplate, type, planType
// and id, each both missing and of the wrong kind. The texts are compared whole, so rewording an
// error in the parser breaks this test.
TEST_F(PlanTemplateReader, FailsWithItsTextsAndLogsNothing) {
    // The second text is 16 characters long, so the value missing after its colon is reported at
    // offset 16. A bare 7 already stops as a syntax error, before the root check that [] reaches.
    // The type "t" is accepted: the parser moves on to complain about planType.
    const std::pair<std::string, const char*> cases[] = {
        {"", "JSON parse error: The document is empty. at offset 0"},
        {"{\"planTemplate\":", "JSON parse error: Invalid value. at offset 16"},
        {"7", "JSON parse error: Unspecific syntax error. at offset 0"},
        {"[]", "Root JSON element is not an object"},
        {"{}", "Missing required field 'planTemplate' at root level"},
        {"{\"planTemplate\":[]}", "Field 'planTemplate' must be an object"},
        {"{\"planTemplate\":{}}", "Missing required field 'type' in planTemplate"},
        {"{\"planTemplate\":{\"type\":1}}", "Field 'type' must be a string"},
        {"{\"planTemplate\":{\"type\":\"t\"}}", "Missing required field 'planType' in planTemplate"},
        {"{\"planTemplate\":{\"type\":\"t\",\"planType\":null}}", "Field 'planType' must be a string"},
        {"{\"planTemplate\":{\"type\":\"t\",\"planType\":\"unit\"}}",
         "Missing required field 'id' in planTemplate"},
        {"{\"planTemplate\":{\"type\":\"t\",\"planType\":\"unit\",\"id\":5}}", "Field 'id' must be a string"},
    };
    for (const auto& [text, expected] : cases) {
        PlanTemplate plan;
        GS::UniString error;
        EXPECT_FALSE(P::ParsePlanTemplate(U(text.c_str()), plan, error)) << text;
        EXPECT_EQ(Utf8(error), expected) << text;
    }
    // Checked once after the loop: a failing plan speaks only through its error argument, and a
    // report line from any case would show up here.
    EXPECT_THAT(ReportTexts(), IsEmpty());
}

// Leaving out the lists is a success with empty arrays, not an error, so code that uses a plan can
// loop over them without first asking whether they were given.
TEST_F(PlanTemplateReader, ReadsAMinimalPlanWithEveryListEmpty) {
    PlanTemplate plan;
    GS::UniString error;
    ASSERT_TRUE(P::ParsePlanTemplate(U(Plan("").c_str()), plan, error));
    EXPECT_EQ(plan.id, GS::UniString("P1"));
    EXPECT_EQ(plan.planType, GS::UniString("unit"));
    EXPECT_TRUE(plan.unitZoneName.IsEmpty());
    EXPECT_TRUE(plan.bounds.polylines.IsEmpty());
    EXPECT_TRUE(plan.subContainers.IsEmpty() && plan.transitions.IsEmpty() && plan.planObjects.IsEmpty());
    EXPECT_TRUE(plan.wallGuides.edges.IsEmpty() && plan.wallGuides.guides.IsEmpty());
}

// A room is dropped without failing the plan when something it cannot do without is missing or
// unreadable. Unusable optional fields only fall back to their defaults.
TEST_F(PlanTemplateReader, SkipsRoomsThatCannotBeRead) {
    // B has no bounds, C has a polyline without points and D lacks containedPlanType, so those
    // three go. A stays although its transform has 12 numbers, its referencePoint only two and its
    // tagIds a number among them.
    const std::string containers =
        std::string(R"("subContainers":[)") +
        R"({"type":"container","containedPlanType":"space","id":"A","bounds":)" + kPolygon +
        R"(,"transform":[1,0,0,5,0,1,0,6,0,0,1,0],"referencePoint":[1,2],"tagIds":["x",3]},)" +
        R"({"type":"container","containedPlanType":"space","id":"B"},)" +
        R"({"type":"container","containedPlanType":"space","id":"C","bounds":{"type":"polygon","polylines":[{"type":"polyline"}]}},)" +
        R"({"type":"container","id":"D","bounds":)" + kPolygon + "}," +
        R"({"type":"container","containedPlanType":"space","id":"E","spaceTypeId":"hall","bounds":)" +
        kPolygon + R"(,"transform":[1,0,0,5,0,1,0,6,0,0,1,0,0,0,0,1]}])";
    PlanTemplate plan;
    GS::UniString error;
    ASSERT_TRUE(P::ParsePlanTemplate(U(Plan(containers).c_str()), plan, error)) << Utf8(error);
    ASSERT_EQ(plan.subContainers.GetSize(), 2u);
    const PlanContainer& a = plan.subContainers[0];
    EXPECT_EQ(a.id, GS::UniString("A"));
    EXPECT_EQ(a.transform.m, TavroTransform().m); // 12 numbers: the identity stays
    EXPECT_EQ(a.referencePoint.x, 0.0);
    // The 3 is not a string and is skipped on its own; the tag beside it survives.
    EXPECT_EQ(a.tagIds, (GS::Array<GS::UniString>{GS::UniString("x")}));
    const PlanContainer& e = plan.subContainers[1];
    EXPECT_EQ(e.id, GS::UniString("E"));
    EXPECT_EQ(e.spaceTypeId, GS::UniString("hall"));
    // Sixteen numbers are accepted and kept in input order, row by row: index 3 ends the first row
    // and holds the x shift 5, index 7 ends the second and holds the y shift 6.
    EXPECT_EQ(e.transform.m[3], 5.0);
    EXPECT_EQ(e.transform.m[7], 6.0);
}

// hasTransforms only says that a transforms object was present, while hasCenter needs a center
// that could be read. Code that uses center has to look at hasCenter, because otherwise the matrix
// is just the identity.
TEST_F(PlanTemplateReader, TransitionsKnowWhichTransformsTheyHave) {
    const char* T16 = "[1,0,0,350,0,1,0,450,0,0,1,0,0,0,0,1]";
    // The first four entries are kept and differ mainly in their transforms. The last three each
    // spoil one required field: no direction, a location with two numbers, no id.
    const std::string transitions =
        std::string(R"("transitions":[)") +
        R"({"id":"none","type":"door","location":[10,20,0],"direction":[0,1,0]},)" +
        R"({"id":"empty","type":"door","location":[10,20,0],"direction":[0,1,0],"transforms":{}},)" +
        R"({"id":"short","type":"door","location":[10,20,0],"direction":[0,1,0],"transforms":{"center":[1,0,0]}},)" +
        R"({"id":"centred","type":"door","location":[10,20,0],"direction":[0,1,0],"scale":"big","transforms":{"center":)" +
        T16 + R"(,"frontSide":)" + T16 + R"(}},)" +
        R"({"id":"noDirection","type":"door","location":[10,20,0]},)" +
        R"({"id":"badLocation","type":"door","location":[10,20],"direction":[0,1,0]},)" +
        R"({"type":"door","location":[10,20,0],"direction":[0,1,0]}])";
    PlanTemplate plan;
    GS::UniString error;
    ASSERT_TRUE(P::ParsePlanTemplate(U(Plan(transitions).c_str()), plan, error)) << Utf8(error);
    ASSERT_EQ(plan.transitions.GetSize(), 4u);
    struct Expected {
        const char* id;
        bool hasTransforms;
        bool hasCenter;
        double centerX;
    };
    // Input order is kept, so these rows match the transitions by index. The identity has 0 at
    // m[3], hence 0 for the first three; "centred" takes 350 from the fourth number of T16.
    const Expected expected[] = {{"none", false, false, 0.0},
                                 {"empty", true, false, 0.0},
                                 {"short", true, false, 0.0},
                                 {"centred", true, true, 350.0}};
    for (UIndex i = 0; i < 4; ++i) {
        const Transition& t = plan.transitions[i];
        EXPECT_EQ(t.id, U(expected[i].id));
        EXPECT_EQ(t.hasTransforms, expected[i].hasTransforms) << expected[i].id;
        EXPECT_EQ(t.hasCenter, expected[i].hasCenter) << expected[i].id;
        EXPECT_EQ(t.center.m[3], expected[i].centerX) << expected[i].id;
        EXPECT_EQ(t.location.x, 10.0);
        // True for "centred" as well: its scale is the text "big", which costs a warning and
        // leaves the default of 1.
        EXPECT_EQ(t.scale, 1.0);
    }
    EXPECT_EQ(plan.transitions[3].frontSide.m[7], 450.0);
    EXPECT_EQ(plan.transitions[3].backSide.m, TavroTransform().m);
    // The lines follow input order: scale from "centred", the location of "badLocation", then the
    // entry without an id. "noDirection" is dropped and the short center ignored without a line,
    // so a new warning for either would break this list.
    EXPECT_THAT(
        ReportTexts(),
        ElementsAre(
            "[WARNING] PlanTemplateParser: Field 'scale' is not a number (expected number)",
            "[WARNING] PlanTemplateParser: Point3D parsing failed: array has 2 elements, expected at least 3",
            "[WARNING] PlanTemplateParser: Missing required string field: 'id'"));
}

TEST_F(PlanTemplateReader, FurnitureObjectsAndTemplatesAreFilteredByKind) {
    // Object b goes because it is a fixture, c because the type comparison is case-sensitive and e
    // because it has no direction, which leaves a and d. Among the templates, L goes as a light
    // and N for want of a name.
    const std::string members =
        std::string(R"("planObjects":[)") +
        R"({"id":"a","type":"plan_object","location":[1,2,3],"direction":[1,0,0]},)" +
        R"({"id":"b","type":"plan_object_instance","objectType":"fixture","location":[1,2,3],"direction":[1,0,0]},)" +
        R"({"id":"c","type":"Plan_Object","location":[1,2,3],"direction":[1,0,0]},)" +
        R"({"id":"d","type":"plan_object_instance","objectType":"furniture","unitId":"U1","planObjectTemplateId":"T","location":[1,2,3],"direction":[1,0,0],"isFlipped":true},)" +
        R"({"id":"e","type":"plan_object","location":[1,2,3]}],)" +
        R"("planObjectTemplates":[{"id":"T","name":"Bed"},{"id":"T","name":"Bed again","tags":["x",1],)" +
        R"("shape2d":[{"type":"polyline","points":[[0,0,0],[1],[5,0,0]]},{"points":[]},3,{"type":"bezier_curve"}]},)" +
        R"({"id":"L","name":"Lamp","objectType":"light"},{"id":"N"}])";
    PlanTemplate plan;
    GS::UniString error;
    ASSERT_TRUE(P::ParsePlanTemplate(U(Plan(members).c_str()), plan, error)) << Utf8(error);
    ASSERT_EQ(plan.planObjects.GetSize(), 2u);
    EXPECT_EQ(plan.planObjects[0].id, GS::UniString("a"));
    // Object a gave no objectType. A missing one counts as furniture, so the filter lets it
    // through and the field is filled in.
    EXPECT_EQ(plan.planObjects[0].objectType, GS::UniString("furniture"));
    EXPECT_EQ(plan.planObjects[1].unitId, GS::UniString("U1"));
    EXPECT_TRUE(plan.planObjects[1].isFlipped);
    EXPECT_EQ(plan.planObjects[1].location.z, 3.0);
    ASSERT_EQ(plan.planObjectTemplates.GetSize(), 2u); // no de-duplication inside a plan
    const FurnitureTemplate& second = plan.planObjectTemplates[1];
    EXPECT_EQ(second.name, GS::UniString("Bed again"));
    EXPECT_EQ(second.visibility, GS::UniString("public"));
    EXPECT_EQ(second.tags, (GS::Array<GS::UniString>{GS::UniString("x")}));
    ASSERT_EQ(second.shape2d.GetSize(), 2u);
    // A bad point does not spoil a shape: [1] is skipped and the two readable points remain.
    EXPECT_EQ(second.shape2d[0].points.GetSize(), 2u);
    // The entry without a type and the bare 3 are gone, so the curve moves up to index 1. It had
    // no points, which is accepted and gives an empty list.
    EXPECT_EQ(second.shape2d[1].type, GS::UniString("bezier_curve"));
    EXPECT_TRUE(second.shape2d[1].points.IsEmpty());
}

TEST_F(PlanTemplateReader, WallsProgramsDividersAndTags) {
    // Each of the three lists mixes usable entries with ones to drop: the second wall has neither
    // a type nor a filled polygon, program q has no color and divider d3 has no scope.
    const std::string members =
        std::string(
            R"("walls":[{"type":"w","polygon":{"type":"multi","polygons":[{"type":"polygon"}]}},{"polygon":{}},4],)") +
        R"("programs":[{"id":"p","color":"#fff","displayName":"Residential"},{"id":"q","displayName":"No colour"}],)" +
        R"("dividers":[{"type":"divider","id":"d1","scope":"space"},)" +
        R"({"type":"divider","id":"d2","scope":"space","edgeIndex":4,"segment":{"type":"line_segment","points":[[0,0,0],[1,0,0]]}},)" +
        R"({"type":"divider","id":"d3"}],)" + R"("tags":["a",null,"b"],"ownerId":"org","hash":7)";
    PlanTemplate plan;
    GS::UniString error;
    ASSERT_TRUE(P::ParsePlanTemplate(U(Plan(members).c_str()), plan, error)) << Utf8(error);
    ASSERT_EQ(plan.walls.GetSize(), 1u);
    // The inner polygon has no polylines and is left out, yet its wall stays. A wall in a plan may
    // therefore have no outline at all.
    EXPECT_TRUE(plan.walls[0].polygon.polygons.IsEmpty());
    ASSERT_EQ(plan.programs.GetSize(), 1u);
    EXPECT_EQ(plan.programs[0].displayName, GS::UniString("Residential"));
    ASSERT_EQ(plan.dividers.GetSize(), 2u);
    // -1 stands for an edgeIndex that was not given, so it has to be tested for before the value
    // is used as an index.
    EXPECT_EQ(plan.dividers[0].edgeIndex, -1);
    EXPECT_EQ(plan.dividers[1].edgeIndex, 4);
    EXPECT_EQ(plan.dividers[1].segment.points.GetSize(), 2u);
    EXPECT_EQ(plan.tags, (GS::Array<GS::UniString>{GS::UniString("a"), GS::UniString("b")}));
    EXPECT_EQ(plan.ownerId, GS::UniString("org"));
    EXPECT_TRUE(plan.hash.IsEmpty());
}

// id, color and displayName are required, the flags are not. The full case sets all seven flags to
// true, so one that is no longer read shows up as false.
TEST_F(PlanTemplateReader, SpaceTypesNeedIdColourAndName) {
    SpaceType full;
    ASSERT_TRUE(P::ParseSpaceType(Json(R"({"id":"wc","class":"Wet","color":"#00f","displayName":"WC",
        "slabCut":true,"gfaExclude":true,"giaExclude":true,"niaExclude":true,"ufaExclude":true,
        "needsDaylight":true,"verticalTransportation":true})"),
                                  full));
    EXPECT_EQ(full.className, GS::UniString("Wet"));
    EXPECT_TRUE(full.slabCut && full.gfaExclude && full.giaExclude && full.niaExclude && full.ufaExclude &&
                full.needsDaylight && full.verticalTransportation);
    SpaceType flagsOff;
    // "yes" is a string and not a JSON boolean: the flag stays false, but the space type is still
    // accepted.
    ASSERT_TRUE(
        P::ParseSpaceType(Json(R"({"id":"x","color":"#000","displayName":"X","slabCut":"yes"})"), flagsOff));
    EXPECT_FALSE(flagsOff.slabCut);
    // The three objects each lack one required member, in the order id, displayName's partner
    // color, then displayName; the last input is not an object at all.
    for (const char* bad : {R"({"color":"#000","displayName":"X"})", R"({"id":"x","displayName":"X"})",
                            R"({"id":"x","color":"#000"})", "[]"}) {
        SpaceType spaceType;
        EXPECT_FALSE(P::ParseSpaceType(Json(bad), spaceType)) << bad;
    }
}

// Counts and indices mirror plan_template.json, so adding, removing or reordering entries there
// means changing them here. The fixture also has to parse without a single report line.
TEST_F(PlanTemplateReader, ReadsTheFixturePlan) {
    PlanTemplate plan;
    GS::UniString error;
    ASSERT_TRUE(P::ParsePlanTemplate(ReadFixture("plan_template.json"), plan, error)) << Utf8(error);
    EXPECT_THAT(ReportTexts(), IsEmpty());
    EXPECT_EQ(plan.id, GS::UniString("PT-A"));
    EXPECT_EQ(plan.bounds.polylines[0].points.GetSize(), 5u);
    ASSERT_EQ(plan.subContainers.GetSize(), 4u);
    EXPECT_EQ(plan.subContainers[0].spaceTypeId, GS::UniString("bathroom"));
    EXPECT_EQ(plan.subContainers[0].boundsWallGuideSegments.GetSize(), 4u);
    EXPECT_EQ(plan.subContainers[0].referencePoint.y, 2000.0);
    ASSERT_EQ(plan.transitions.GetSize(), 4u);
    EXPECT_EQ(plan.transitions[0].definitionId, GS::UniString("door900"));
    EXPECT_TRUE(plan.transitions[1].isFlipped);
    EXPECT_EQ(plan.transitions[3].type, GS::UniString("opening"));
    EXPECT_TRUE(plan.transitions[3].hasCenter);
    EXPECT_EQ(plan.transitions[3].center.m[7], 4000.0);
    EXPECT_EQ(plan.wallGuides.edges.GetSize(), 13u);
    EXPECT_EQ(plan.wallGuides.vertices.GetSize(), 10u);
    // guides is looked up by key, not by position; the key is the text "3".
    EXPECT_EQ(plan.wallGuides.guides[GS::UniString("3")].source, GS::UniString("unit-plan"));
    EXPECT_EQ(plan.spaceTypes.GetSize(), 4u);
    EXPECT_EQ(plan.programs.GetSize(), 1u);
    EXPECT_EQ(plan.dividers.GetSize(), 1u);
    EXPECT_EQ(plan.planObjects.GetSize(), 5u);
    ASSERT_EQ(plan.planObjectTemplates.GetSize(), 5u);
    EXPECT_EQ(plan.planObjectTemplates[3].shape2d.GetSize(), 2u);
    EXPECT_EQ(plan.ownerId, GS::UniString("org-tavro-demo"));
}

} // namespace
