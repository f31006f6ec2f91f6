/*
 * Checks how PlanTemplateParser::ParseBuildingData turns five JSON texts into one
 * TavroBuildingData. Most tests go through Read, which converts a Texts bundle to host strings,
 * and then look at the return value with its error text, the lists in the building and the lines
 * in the host report. A malformed stories, units or transitions text fails the call, while
 * unreadable records and malformed furniture texts are left out and the call still succeeds.
 * Report lines gather during a test, so the expected lists depend on the order in which the parser
 * writes them.
 */
#include "DataTestSupport.hpp"

namespace {

using namespace DataTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using BuildingDataReader = ReaderTest;
using P = PlanTemplateParser;

// The order of the members is the order of the braced initialisers in the tests, so a new member
// belongs at the end. A case names the texts up to the one it is about and leaves the rest empty.
// Empty units and transitions texts are accepted, as the furniture cases show, but an empty
// stories text is an error.
struct Texts {
    const char* stories;
    const char* units = "";
    const char* transitions = "";
    const char* furniture = "";
    const char* templates = "";
};

bool Read(const Texts& t, TavroBuildingData& building, GS::UniString& error) {
    return P::ParseBuildingData(U(t.stories), U(t.units), U(t.transitions), U(t.furniture), U(t.templates),
                                building, error);
}

// The offset in a parse error counts from the start of that one text: in "[1,]" the unexpected
// bracket is at 3. A text of blanks is not the same as an empty one, so " \n " fails for units at
// offset 3, the end of its three characters.
TEST_F(BuildingDataReader, FailsOnStoriesUnitsAndTransitionsTexts) {
    const std::pair<Texts, const char*> cases[] = {
        {{""}, "Stories JSON parse error: The document is empty. at offset 0"},
        {{"[1,]"}, "Stories JSON parse error: Invalid value. at offset 3"},
        {{"{}"}, "Stories JSON must be an array or an object with a 'value' array property"},
        {{"{\"value\":{}}"}, "Stories JSON must be an array or an object with a 'value' array property"},
        {{"[]", "{}"}, "Units JSON must be an array or an object with a 'value' array property"},
        {{"[]", " \n "}, "Units JSON parse error: The document is empty. at offset 3"},
        {{"[]", "\"units\""}, "Units JSON parse error: Unspecific syntax error. at offset 0"},
        {{"[]", "[]", "  x"}, "Transitions JSON parse error: Unspecific syntax error. at offset 2"},
        {{"[]", "[]", "{\"value\":3}"},
         "Transitions JSON must be an array or an object with a 'value' array property"},
    };
    for (const auto& [texts, expected] : cases) {
        TavroBuildingData building;
        GS::UniString error;
        EXPECT_FALSE(Read(texts, building, error)) << texts.stories << " | " << texts.units;
        EXPECT_EQ(Utf8(error), expected);
    }
    // These failures reach the caller through the error string alone. A report line here would
    // mean the same failure is told twice.
    EXPECT_THAT(ReportTexts(), IsEmpty());
}

// Of the four story entries two survive. The one without an id is dropped with a warning, and the
// bare 7 is dropped without one. S2 stays although its level and globalTransform are unreadable,
// because a bad optional field costs the field and not the record.
TEST_F(BuildingDataReader, StoriesTakeDefaultsAndUnreadableOnesAreSkipped) {
    TavroBuildingData building;
    GS::UniString error;
    ASSERT_TRUE(Read({R"({"value":[{"id":"S1"},{"level":2},{"id":"S2","level":2.0,"height":3200,
                         "globalTransform":[1,2,3],"meshes":[{"type":"mesh"},{"vertices":[]}]},7]})",
                      "[1]", "[]"},
                     building, error));
    // A fatal assertion, since the lines below index into the list and must not run when it is
    // shorter.
    ASSERT_EQ(building.stories.GetSize(), 2u);
    const TavroStory& s1 = building.stories[0];
    EXPECT_EQ(s1.level, 0);
    EXPECT_EQ(s1.height, 3000.0);
    EXPECT_EQ(s1.heightOffset, 0.0);
    EXPECT_EQ(s1.globalTransform.m, TavroTransform().m);
    const TavroStory& s2 = building.stories[1];
    EXPECT_EQ(s2.id, GS::UniString("S2"));
    // 2.0 is written as a floating-point number, so it is refused as an integer and the level
    // keeps its default of 0 rather than becoming 2.
    EXPECT_EQ(s2.level, 0);
    EXPECT_EQ(s2.height, 3200.0);
    // The mesh with a type and no vertices is kept; the one with vertices and no type is dropped,
    // which gives the third warning.
    EXPECT_EQ(s2.meshes.GetSize(), 1u);
    // The units text "[1]" is a well-formed list whose one entry is no object, so the call
    // succeeds with no unit and no warning.
    EXPECT_TRUE(building.units.IsEmpty());
    EXPECT_THAT(
        ReportTexts(),
        ElementsAre("[WARNING] PlanTemplateParser: Missing required string field: 'id'",
                    "[WARNING] PlanTemplateParser: Field 'level' is not an integer (expected integer)",
                    "[WARNING] PlanTemplateParser: Missing required string field: 'type'"));
}

// Furniture is optional to a building: whatever happens to its two texts, the call returns true
// and the outcome is told in report lines. The instances and the templates are judged separately,
// so one can fail while the other is read.
TEST_F(BuildingDataReader, FurnitureTextsFailWithoutFailingTheBuilding) {
    const char* object =
        R"({"id":"%s","type":"plan_object_instance","location":[0,0,0],"direction":[1,0,0]%s})";
    auto Object = [&](const char* id, const char* extra) {
        return std::string(GS::UniString::Printf(object, id, extra).ToCStr().Get());
    };
    // Four instances that differ in objectType: a and d have none, b is a "fixture" and c is
    // "furniture". The expected count of 3 means that a missing objectType counts as furniture and
    // that b is left out without a warning.
    const std::string instances = "[" + Object("a", "") + "," + Object("b", ",\"objectType\":\"fixture\"") +
                                  "," + Object("c", ",\"objectType\":\"furniture\"") + "," + Object("d", "") +
                                  "]";
    struct Case {
        std::string furniture;
        std::string templates;
        USize objects;
        USize templateCount;
        std::vector<std::string> lines;
    };
    // The first case has five templates and keeps three. The second A is a duplicate and the light
    // is not furniture; since the light is refused before its id L is taken, Chair can still use
    // that id. The second case shows that instances may be wrapped in a 'value' object but
    // templates may not. In the last case the empty templates text gives no line at all, while the
    // blank instances text is reported as a parse error.
    const Case cases[] = {
        {instances,
         R"([{"id":"A","name":"First"},{"id":"B","name":"B"},{"id":"A","name":"Second"},
                        {"id":"L","name":"Lamp","objectType":"light"},{"id":"L","name":"Chair"}])",
         3,
         3,
         {"[INFO] PlanTemplateParser: Parsed 3 furniture instances",
          "[INFO] PlanTemplateParser: Parsed 3 furniture templates"}},
        {"{\"value\":" + instances + "}",
         R"({"value":[]})",
         3,
         0,
         {"[INFO] PlanTemplateParser: Parsed 3 furniture instances",
          "[WARNING] PlanTemplateParser: Failed to parse furniture templates: Furniture templates JSON must "
          "be an array"}},
        {"{}",
         "[",
         0,
         0,
         {"[WARNING] PlanTemplateParser: Failed to parse furniture instances: Furniture instances JSON must "
          "be an "
          "array or an object with a 'value' array property",
          "[WARNING] PlanTemplateParser: Failed to parse furniture templates: Furniture templates JSON parse "
          "error: "
          "Invalid value. at offset 1"}},
        {" ",
         "",
         0,
         0,
         {"[WARNING] PlanTemplateParser: Failed to parse furniture instances: Furniture instances JSON parse "
          "error: "
          "The document is empty. at offset 1"}},
    };
    for (const auto& c : cases) {
        // Clears the report so that the lines compared below come from this case alone.
        HostDriver::ResetHost();
        TavroBuildingData building;
        GS::UniString error;
        ASSERT_TRUE(Read({"[]", "", "", c.furniture.c_str(), c.templates.c_str()}, building, error))
            << Utf8(error);
        EXPECT_EQ(building.furnitureObjects.GetSize(), c.objects) << c.furniture;
        EXPECT_EQ(building.furnitureTemplates.GetSize(), c.templateCount) << c.templates;
        EXPECT_EQ(ReportTexts(), c.lines) << c.furniture;
    }
    // Reads the first case's templates again, this time without instances, to check which of the
    // records sharing an id were kept and not just how many.
    TavroBuildingData building;
    GS::UniString error;
    ASSERT_TRUE(Read({"[]", "", "", "", cases[0].templates.c_str()}, building, error));
    ASSERT_EQ(building.furnitureTemplates.GetSize(), 3u);
    EXPECT_EQ(building.furnitureTemplates[0].name, GS::UniString("First"));
    EXPECT_EQ(building.furnitureTemplates[1].id, GS::UniString("B"));
    EXPECT_EQ(building.furnitureTemplates[2].name, GS::UniString("Chair"));
}

// Guards against reserving list space by the length of the JSON array. Each list holds one good
// record and 5000 unusable ones, so reserving up front would give a capacity near 5001, where
// growing with the kept records stays within 2.
TEST_F(BuildingDataReader, ListsClaimRoomOnlyForTheRecordsTheyKeep) {
    // The same run of zeros is put into three nested lists: after the vertex, after the mesh and
    // after the story.
    const std::string junk = Repeat(",0", 5000);
    const std::string stories = R"([{"id":"S1","meshes":[{"type":"mesh","vertices":[[0,0,0])" + junk +
                                R"(]})" + junk + "]}" + junk + "]";
    const std::string units = R"({"value":[{"id":"U1"})" + Repeat(",{}", 5000) + "]}";
    const std::string transitions =
        R"([{"id":"T1","type":"door","location":[0,0,0],"direction":[1,0,0]})" + junk + "]";
    const std::string furniture =
        R"([{"id":"F1","type":"plan_object","location":[0,0,0],"direction":[1,0,0]})" + junk + "]";
    TavroBuildingData building;
    GS::UniString error;
    ASSERT_TRUE(
        Read({stories.c_str(), units.c_str(), transitions.c_str(), furniture.c_str()}, building, error))
        << Utf8(error);
    ASSERT_EQ(building.stories.GetSize(), 1u);
    ASSERT_EQ(building.stories[0].meshes.GetSize(), 1u);
    EXPECT_EQ(building.stories[0].meshes[0].vertices.GetSize(), 1u);
    EXPECT_LE(building.stories[0].meshes[0].vertices.GetCapacity(), 2u);
    EXPECT_LE(building.stories[0].meshes.GetCapacity(), 2u);
    EXPECT_LE(building.stories.GetCapacity(), 2u);
    EXPECT_EQ(building.units.GetSize(), 1u);
    EXPECT_LE(building.units.GetCapacity(), 2u);
    EXPECT_EQ(building.transitions.GetSize(), 1u);
    EXPECT_LE(building.transitions.GetCapacity(), 2u);
    EXPECT_EQ(building.furnitureObjects.GetSize(), 1u);
    EXPECT_LE(building.furnitureObjects.GetCapacity(), 2u);
}

TEST_F(BuildingDataReader, ATextEndsAtItsLengthNotAtANulCharacter) {
    using namespace std::string_literals;
    // The s suffix keeps the characters after the NUL; a plain C string would end there and leave
    // a valid stories text of 13 characters.
    const std::string stories = "[{\"id\":\"S1\"}]\0garbage"s;
    TavroBuildingData building;
    GS::UniString error;
    EXPECT_FALSE(
        P::ParseBuildingData(GS::UniString(stories.data(), static_cast<USize>(stories.size()), CC_UTF8),
                             U(""), U(""), U(""), U(""), building, error));
    // "[{"id":"S1"}]" takes offsets 0 to 12, so the NUL at 13 is the first thing after the root.
    EXPECT_EQ(
        Utf8(error),
        "Stories JSON parse error: The document root must not be followed by other values. at offset 13");
    EXPECT_TRUE(building.stories.IsEmpty());
}

// Reads a whole building from the fixture files. The positions used below, such as transitions[5]
// or furnitureObjects[5], are positions in those files, so inserting a record there shifts them.
TEST_F(BuildingDataReader, ReadsTheFixtureBuilding) {
    TavroBuildingData building;
    GS::UniString error;
    ASSERT_TRUE(P::ParseBuildingData(ReadFixture("building/stories.json"), ReadFixture("building/units.json"),
                                     ReadFixture("building/transitions.json"),
                                     ReadFixture("building/furniture.json"),
                                     ReadFixture("building/furniture_templates.json"), building, error))
        << Utf8(error);
    EXPECT_THAT(ReportTexts(), ElementsAre("[INFO] PlanTemplateParser: Parsed 20 furniture instances",
                                           "[INFO] PlanTemplateParser: Parsed 5 furniture templates"));
    ASSERT_EQ(building.stories.GetSize(), 2u);
    ASSERT_EQ(building.units.GetSize(), 4u);
    ASSERT_EQ(building.transitions.GetSize(), 17u);

    const TavroStory& upper = building.stories[1];
    EXPECT_EQ(upper.id, GS::UniString("B1-1"));
    EXPECT_EQ(upper.level, 1);
    EXPECT_EQ(upper.heightOffset, 3000.0);
    EXPECT_EQ(upper.centerPolygon.polylines[0].points.GetSize(), 5u);
    EXPECT_EQ(upper.wallGuides.edges.GetSize(), 9u);
    EXPECT_EQ(upper.wallGuides.guides[GS::UniString("7")].source, GS::UniString("story-plan"));
    EXPECT_EQ(upper.boundsWallGuideSegments.GetSize(), 4u);
    EXPECT_EQ(upper.meshes[0].faces.GetSize(), 6u);

    // The demising wall of the ground floor, given by both neighbours, one of them mirrored.
    const TavroUnit& left = building.units[0];
    const TavroUnit& right = building.units[1];
    EXPECT_EQ(right.id, GS::UniString("B1-0-U2"));
    EXPECT_EQ(right.planTemplateId, left.planTemplateId);
    // A transform is stored row by row with the translation at 3, 7 and 11. With -1 at 0 and 16000
    // at 3, a local x of 8000 lands on -8000 + 16000 = 8000, so the mirrored unit has the shared
    // wall at the same place.
    EXPECT_EQ(right.globalTransform.m[0], -1.0);
    EXPECT_EQ(right.globalTransform.m[3], 16000.0);
    for (const TavroUnit* unit : {&left, &right}) {
        ASSERT_EQ(unit->wallGuides.edges.GetSize(), 13u);
        // An edge holds two positions in the vertices list. Edge 3 and the guide named "3" are
        // read as a pair, which is why edges have to keep their positions while parsing.
        const GS::Array<int>& edge = unit->wallGuides.edges[3];
        EXPECT_EQ(unit->wallGuides.vertices[static_cast<UIndex>(edge[0])].x, 8000.0);
        EXPECT_EQ(unit->wallGuides.vertices[static_cast<UIndex>(edge[1])].y, 6000.0);
        EXPECT_EQ(unit->wallGuides.guides[GS::UniString("3")].geometry.width, 200.0);
    }

    const Transition& bathDoor = building.transitions[5];
    EXPECT_EQ(bathDoor.id, GS::UniString("B1-0-U2-D2"));
    EXPECT_TRUE(bathDoor.hasCenter);
    // Indices 3 and 7 are the x and y translation of the door's centre.
    EXPECT_EQ(bathDoor.center.m[3], 13500.0);
    EXPECT_EQ(bathDoor.center.m[7], 4800.0);
    EXPECT_EQ(bathDoor.direction.x, 1.0);
    const Transition& entrance = building.transitions[16];
    EXPECT_EQ(entrance.definitionId, GS::UniString("doubleSwing"));
    EXPECT_TRUE(entrance.unitId.IsEmpty());

    const FurnitureObject& bed = building.furnitureObjects[5];
    EXPECT_EQ(bed.unitId, GS::UniString("B1-0-U2"));
    EXPECT_TRUE(bed.isFlipped);
    EXPECT_EQ(bed.location.x, 9750.0);
    ASSERT_EQ(building.furnitureTemplates.GetSize(), 5u);
    EXPECT_EQ(building.furnitureTemplates[1].name, GS::UniString("Sofa 3-Seat"));
    EXPECT_EQ(building.furnitureTemplates[3].id, GS::UniString("ft-wc"));
    EXPECT_EQ(building.furnitureTemplates[3].shape2d[1].type, GS::UniString("bezier_curve"));
}

} // namespace
