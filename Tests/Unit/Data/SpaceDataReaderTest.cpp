/*
 * Exercises the zone side of PlanTemplateParser: single spaces and units, the story level held in
 * their identifiers, and the joint reading of spaces, project and units texts into one
 * TavroSpaceData. Spaces and units end up in the same list of TavroSpace, where a unit is marked
 * by a spaceTypeId beginning with UNIT:. Much of the behaviour shows only in the report, so most
 * tables call HostDriver::ResetHost() before each case and then compare the complete lines in
 * order. The last test reads the fixture files, including the stories.
 */
#include "DataTestSupport.hpp"

namespace {

using namespace DataTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using SpaceDataReader = ReaderTest;
using P = PlanTemplateParser;

// Four corners without a closing point: each axis adds up to 2000, and 2000 / 4 puts the mean at
// 500.
const char* const kSquare =
    R"({"type":"polygon","polylines":[{"type":"polyline","points":[[0,0,0],[1000,0,0],[1000,1000,0],[0,1000,0]]}]})";
// The same square with its first point repeated at the end. The sum stays 2000 but is divided by
// five points, so the mean is 400 on both axes.
const char* const kClosedSquare =
    R"({"type":"polygon","polylines":[{"type":"polyline","points":[[0,0,0],[1000,0,0],[1000,1000,0],[0,1000,0],[0,0,0]]}]})";

// Builds a space that already has its two required fields, so whatever a test passes in members
// decides the outcome. The height of 3000 in labelPosition lets a test see that z is carried over.
std::string Space(const std::string& members) {
    return std::string("{\"polygon\":") + kSquare + ",\"labelPosition\":[500,500,3000]" +
           (members.empty() ? "" : "," + members) + "}";
}

// The identifier is split at its dashes and the second part is read as a number; two parts are
// enough. -1 means that no level was found.
TEST_F(SpaceDataReader, StoryLevelIsTheSecondPartOfAnIdentifier) {
    const std::string format = "[WARNING] ExtractStoryLevelFromSpaceId: Invalid space ID format (expected "
                               "'building-story-unit-space'): ";
    const std::string noNumber = "[WARNING] ExtractStoryLevelFromSpaceId: Failed to parse story level from: ";
    struct Case {
        const char* id;
        Int32 level;
        std::string warning;
    };
    // Reading stops at the first character that is no digit, so 4a gives 4, and a leading blank
    // and plus sign are accepted. 2147483647 is the largest Int32; one more is refused instead of
    // wrapping round. B1--2-U1 splits into B1, an empty part, 2 and U1, so a dash cannot serve as
    // a minus sign. An empty identifier gives -1 without a warning.
    const Case cases[] = {
        {"", -1, ""},
        {"B1-3-U12-S2", 3, ""},
        {"B1-4a-U1", 4, ""},
        {"B1- +7-U1", 7, ""},
        {"B1-0", 0, ""},
        {"B1-2147483647", 2147483647, ""},
        {"B1", -1, format + "B1"},
        {"B1-x-U1", -1, noNumber + "x"},
        {"B1--2-U1", -1, noNumber}, // empty parts are kept
        {"B1-2147483648-U1", -1, noNumber + "2147483648"},
        {"B1-99999999999999999999", -1, noNumber + "99999999999999999999"},
    };
    for (const auto& c : cases) {
        // Clears the report, so that each case is compared with its own lines only.
        HostDriver::ResetHost();
        EXPECT_EQ(P::ExtractStoryLevelFromSpaceId(U(c.id)), c.level) << c.id;
        if (c.warning.empty())
            EXPECT_THAT(ReportTexts(), IsEmpty()) << c.id;
        else
            EXPECT_THAT(ReportTexts(), ElementsAre(c.warning)) << c.id;
    }
}

// A unitId that is given wins over one cut from the id, whereas the level comes from the id first.
// A level that cannot be found becomes 0 here, not the -1 of ExtractStoryLevelFromSpaceId.
TEST_F(SpaceDataReader, SpacesTakeUnitAndLevelFromTheirIdentifiers) {
    struct Case {
        std::string members;
        const char* unitId;
        Int32 level;
        const char* spaceTypeId;
    };
    // B1-3-U12-S2 yields its first three parts as the unit, while B1-5 is too short for a unit but
    // still has level 5. In the fifth case the id is present but empty: that blocks the fallback
    // to unitId, so the level is 0 and not 2.
    const Case cases[] = {
        {R"("id":"B1-3-U12-S2","spaceTypeId":"bedroom")", "B1-3-U12", 3, "bedroom"},
        {R"("id":"B1-3-U12-S2","unitId":"X")", "X", 3, ""},
        {R"("unitId":"B1-2-U7","spaceTypeId":null)", "B1-2-U7", 2, ""},
        {R"("spaceTypeId":4,"unitId":5)", "", 0, ""},
        {R"("id":"","unitId":"B1-2-U7")", "B1-2-U7", 0, ""},
        {R"("id":"B1-5")", "", 5, ""},
        {R"("id":"B1--U3-S1")", "B1--U3", 0, ""},
    };
    for (const auto& c : cases) {
        TavroSpace space;
        ASSERT_TRUE(P::ParseSpace(Json(Space(c.members).c_str()), space)) << c.members;
        EXPECT_EQ(Utf8(space.unitId), c.unitId) << c.members;
        EXPECT_EQ(space.storyLevel, c.level) << c.members;
        EXPECT_EQ(Utf8(space.spaceTypeId), c.spaceTypeId) << c.members;
        EXPECT_EQ(space.labelPosition.z, 3000.0);
    }
    // The report is not reset in this loop, so the list covers all seven cases. Only the last one
    // warns, first from the level reader and then from ParseSpace; the wrongly typed fields of the
    // fourth pass silently.
    EXPECT_THAT(ReportTexts(),
                ElementsAre("[WARNING] ExtractStoryLevelFromSpaceId: Failed to parse story level from: ",
                            "[WARNING] ParseSpace: Failed to extract story level from id/unitId: B1--U3-S1"));
}

TEST_F(SpaceDataReader, SpacesNeedPolygonAndLabelPosition) {
    // A polygon of the wrong kind is reported as missing. When a nested value is at fault, the
    // reader that met it writes its line first and ParseSpace adds its own after it. A bare 7 is
    // refused without any line.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"({"labelPosition":[0,0,0]})", {"[WARNING] ParseSpace: Space missing required 'polygon' field"}},
        {R"({"polygon":[],"labelPosition":[0,0,0]})",
         {"[WARNING] ParseSpace: Space missing required 'polygon' field"}},
        {R"({"polygon":{"type":"polygon"},"labelPosition":[0,0,0]})",
         {"[WARNING] PlanTemplateParser: Polygon parsing failed: missing 'polylines' field",
          "[WARNING] ParseSpace: Failed to parse polygon"}},
        {std::string("{\"polygon\":") + kSquare + "}",
         {"[WARNING] ParseSpace: Space missing required 'labelPosition' field"}},
        {std::string("{\"polygon\":") + kSquare + ",\"labelPosition\":[1,2]}",
         {"[WARNING] PlanTemplateParser: Point3D parsing failed: array has 2 elements, expected at least 3",
          "[WARNING] ParseSpace: Failed to parse labelPosition"}},
        {"7", {}},
    };
    for (const auto& [json, lines] : cases) {
        HostDriver::ResetHost();
        TavroSpace space;
        EXPECT_FALSE(P::ParseSpace(Json(json.c_str()), space)) << json;
        EXPECT_EQ(ReportTexts(), lines) << json;
    }
}

// The spaceTypeId of a unit is put together as UNIT:, its id, a colon and its story. The label is
// the mean of the outline points, with z left at 0.
TEST_F(SpaceDataReader, UnitsBecomeSpacesLabelledAtTheirOutlineMean) {
    struct Case {
        std::string json;
        const char* spaceTypeId;
        Int32 level;
        double labelX;
        std::vector<std::string> lines;
    };
    // Without a storyId, or with an empty one, the story is the first two parts of the id: B1-2-U5
    // gives B1-2. A storyId that is given replaces it, so B1-7 means level 7. S9 has no level in
    // it, and the parser then takes 0 and does not go back to the 2 in the id.
    const Case cases[] = {
        {std::string(R"({"id":"B1-2-U5","polygon":)") + kSquare + "}", "UNIT:B1-2-U5:B1-2", 2, 500.0, {}},
        {std::string(R"({"id":"B1-2-U5","storyId":"","polygon":)") + kClosedSquare + "}",
         "UNIT:B1-2-U5:B1-2",
         2,
         400.0,
         {}},
        {std::string(R"({"id":"B1-2-U5","storyId":"B1-7","polygon":)") + kSquare + "}",
         "UNIT:B1-2-U5:B1-7",
         7,
         500.0,
         {}},
        {std::string(R"({"id":"B1-2-U5","storyId":"S9","polygon":)") + kSquare + "}",
         "UNIT:B1-2-U5:S9",
         0,
         500.0,
         {"[WARNING] ExtractStoryLevelFromSpaceId: Invalid space ID format (expected "
          "'building-story-unit-space'): S9",
          "[WARNING] ParseUnitAsSpace: Failed to extract story level for unit B1-2-U5, using ground floor"}},
        {std::string(R"({"id":"U5","storyId":7,"polygon":)") + kSquare + "}",
         "UNIT:U5:",
         0,
         500.0,
         {"[WARNING] PlanTemplateParser: Field 'storyId' is not a string (expected string)",
          "[WARNING] ExtractStoryLevelFromSpaceId: Invalid space ID format (expected "
          "'building-story-unit-space'): U5",
          "[WARNING] ParseUnitAsSpace: Failed to extract story level for unit U5, using ground floor"}},
    };
    for (const auto& c : cases) {
        HostDriver::ResetHost();
        TavroSpace space;
        ASSERT_TRUE(P::ParseUnitAsSpace(Json(c.json.c_str()), space)) << c.json;
        EXPECT_EQ(Utf8(space.spaceTypeId), c.spaceTypeId) << c.json;
        EXPECT_EQ(space.storyLevel, c.level) << c.json;
        EXPECT_EQ(space.labelPosition.x, c.labelX) << c.json;
        // Compared with labelX on purpose: both squares are symmetrical, so x and y have the same
        // mean.
        EXPECT_EQ(space.labelPosition.y, c.labelX) << c.json;
        EXPECT_EQ(space.labelPosition.z, 0.0) << c.json;
        EXPECT_EQ(ReportTexts(), c.lines) << c.json;
    }
}

// Adding up such coordinates before dividing would overflow to infinity, although the mean itself
// fits into a double. Dividing first costs some rounding, hence EXPECT_DOUBLE_EQ, which allows a
// few units in the last place.
TEST_F(SpaceDataReader, UnitLabelsNearTheLargestDoublesStayFinite) {
    auto Unit = [](const char* points) {
        return std::string(
                   R"({"id":"B1-2-U5","polygon":{"type":"polygon","polylines":[{"type":"polyline","points":)") +
               points + "}]}}";
    };
    TavroSpace space;
    // The x values add up to 5e308, beyond the largest double of about 1.8e308, yet their mean is
    // 5e308 / 4 = 1.25e308.
    ASSERT_TRUE(P::ParseUnitAsSpace(
        Json(Unit("[[1e308,1e308,0],[1.5e308,1e308,0],[1.5e308,1.5e308,0],[1e308,1.5e308,0]]").c_str()),
        space));
    EXPECT_DOUBLE_EQ(space.labelPosition.x, 1.25e308);
    EXPECT_DOUBLE_EQ(space.labelPosition.y, 1.25e308);
    TavroSpace negative;
    // The first two x values alone pass the negative limit. The mean is (-3.4e308 + 1e308) / 3 =
    // -8e307, and for y it is 3 / 3 = 1.
    ASSERT_TRUE(
        P::ParseUnitAsSpace(Json(Unit("[[-1.7e308,0,0],[-1.7e308,0,0],[1e308,3,0]]").c_str()), negative));
    EXPECT_DOUBLE_EQ(negative.labelPosition.x, -8e307);
    EXPECT_DOUBLE_EQ(negative.labelPosition.y, 1.0);
    EXPECT_THAT(ReportTexts(), IsEmpty());

    // Three points at the largest double: even their shares add up past it.
    TavroSpace atLimit;
    ASSERT_TRUE(P::ParseUnitAsSpace(
        Json(Unit("[[1.7976931348623157e308,0,0],[1.7976931348623157e308,0,0],[1.7976931348623157e308,0,0]]")
                 .c_str()),
        atLimit));
    // A label that is not finite does not fail the unit: it is kept with its id, and the label
    // stays at 0 with a warning.
    EXPECT_EQ(atLimit.labelPosition.x, 0.0);
    EXPECT_EQ(atLimit.labelPosition.y, 0.0);
    EXPECT_EQ(Utf8(atLimit.unitId), "B1-2-U5");
    EXPECT_THAT(ReportTexts(), ElementsAre("[WARNING] ParseUnitAsSpace: Unit B1-2-U5 has no finite label "
                                           "position; its label is left at the origin"));
}

// The 3000 zeros are entries that cannot be parsed. Reserving room by the length of the JSON array
// would ask for 3001 elements to keep one, so the capacity has to follow what is kept.
TEST_F(SpaceDataReader, ListsClaimRoomOnlyForTheSpacesTheyKeep) {
    const std::string junk = Repeat(",0", 3000);
    const std::string spaces = "[" + Space("") + junk + "]";
    const std::string units = std::string(R"([{"id":"B1-2-U5","polygon":)") + kSquare + "}" + junk + "]";
    TavroSpaceData data;
    GS::UniString error;
    ASSERT_TRUE(P::ParseSpacesData(U(spaces.c_str()), U(""), U(""), data, error));
    EXPECT_EQ(data.spaces.GetSize(), 1u);
    EXPECT_LE(data.spaces.GetCapacity(), 2u);
    TavroSpaceData unitData;
    ASSERT_TRUE(P::ParseSpacesData(U(""), U(""), U(units.c_str()), unitData, error));
    EXPECT_EQ(unitData.spaces.GetSize(), 1u);
    EXPECT_LE(unitData.spaces.GetCapacity(), 2u);
}

TEST_F(SpaceDataReader, ATextEndsAtItsLengthNotAtANulCharacter) {
    using namespace std::string_literals;
    // The s suffix makes a std::string that keeps the NUL and the [] behind it. A reader that
    // stopped at the NUL would see one valid array and succeed, so the failure proves that the
    // text is read to its full length.
    const std::string spaces = "[" + Space("") + "]\0[]"s;
    TavroSpaceData data;
    GS::UniString error;
    EXPECT_FALSE(P::ParseSpacesData(GS::UniString(spaces.data(), static_cast<USize>(spaces.size()), CC_UTF8),
                                    U(""), U(""), data, error));
    EXPECT_EQ(Utf8(error),
              "Failed to parse spaces.json: The document root must not be followed by other values.");
}

TEST_F(SpaceDataReader, UnitsNeedIdAndAnOutlineWithPoints) {
    // Only the first polyline counts as the outline: in the fourth case the second one has a
    // point, but the unit is still called empty. In the last case one short point fails its
    // polyline, then the polygon, then the unit, with one line at each level from the inside out.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {std::string(R"({"polygon":)") + kSquare + "}",
         {"[WARNING] PlanTemplateParser: Missing required string field: 'id'",
          "[WARNING] ParseUnitAsSpace: Unit missing 'id' field"}},
        {R"({"id":"U1"})", {"[WARNING] ParseUnitAsSpace: Unit U1 missing 'polygon' field"}},
        {R"({"id":"U1","polygon":{"type":"polygon","polylines":[]}})",
         {"[WARNING] ParseUnitAsSpace: Unit U1 has empty polygon"}},
        {R"({"id":"U1","polygon":{"type":"polygon","polylines":[{"type":"polyline","points":[]},{"type":"polyline","points":[[0,0,0]]}]}})",
         {"[WARNING] ParseUnitAsSpace: Unit U1 has empty polygon"}},
        {R"({"id":"U1","polygon":{"type":"polygon","polylines":[{"type":"polyline","points":[[0,0]]}]}})",
         {"[WARNING] PlanTemplateParser: Point3D parsing failed: array has 2 elements, expected at least 3",
          "[WARNING] PlanTemplateParser: Polyline parsing failed: invalid point at index 0",
          "[WARNING] PlanTemplateParser: Polygon parsing failed: invalid polyline at index 0",
          "[WARNING] ParseUnitAsSpace: Failed to parse polygon for unit U1"}},
    };
    for (const auto& [json, lines] : cases) {
        HostDriver::ResetHost();
        TavroSpace space;
        EXPECT_FALSE(P::ParseUnitAsSpace(Json(json.c_str()), space)) << json;
        EXPECT_EQ(ReportTexts(), lines) << json;
    }
}

// The texts are handled in the order project, spaces, units. A bad project or spaces text makes
// the call return false with an error; trouble in the units text is only reported, and what was
// read before it is kept.
TEST_F(SpaceDataReader, ZoneFilesFailOnlyOnProjectAndSpaces) {
    const std::string space = Space(R"("id":"B1-1-U1-S1","spaceTypeId":"hall")");
    const std::string unit = std::string(R"({"id":"B1-1-U1","polygon":)") + kSquare + "}";
    struct Case {
        std::string spaces, project, units;
        bool result;
        const char* error;
        USize spaceCount, typeCount;
        std::vector<std::string> lines;
    };
    // Expected when the project text is empty or just {}. An object with other members but no
    // spaceTypes gets the missing-array warning instead.
    const std::string skip =
        "[INFO] ParseSpacesData: No project.json provided - skipping space types (unit zones only)";
    // Spaces and units may each be a plain array or an object holding it in value. Entries that
    // cannot be read are reported by index and skipped, so [7] still succeeds with no spaces. An
    // empty text means the input was not provided and adds no line for spaces or units.
    const Case cases[] = {
        {"", "{}", "", true, "", 0, 0, {skip}},
        {"",
         "",
         "[" + unit + "]",
         true,
         "",
         1,
         0,
         {skip, "[INFO] ParseSpacesData: Parsed 1 units from units.json for zone import"}},
        {"",
         "{\"x\":1}",
         "",
         true,
         "",
         0,
         0,
         {"[WARNING] ParseSpacesData: project.json missing 'spaceTypes' array"}},
        {"",
         "[{\"spaceTypes\":[]}]",
         "",
         true,
         "",
         0,
         0,
         {"[WARNING] ParseSpacesData: project.json missing 'spaceTypes' array"}},
        {"",
         R"({"spaceTypes":[{"id":"hall","color":"#ccc","displayName":"Hall"},{"id":"x"}]})",
         "",
         true,
         "",
         0,
         1,
         {"[WARNING] PlanTemplateParser: Missing required string field: 'color'"}},
        {"", "{ ", "", false, "Failed to parse project.json: Missing a name for object member.", 0, 0, {}},
        {"[", "{}", "", false, "Failed to parse spaces.json: Invalid value.", 0, 0, {skip}},
        {"{}",
         "{}",
         "",
         false,
         "spaces.json must be an array or an object with a 'value' array property",
         0,
         0,
         {skip}},
        {"{\"value\":[" + space + ",7," + space + "]}",
         "{}",
         "nope",
         true,
         "",
         2,
         0,
         {skip, "[WARNING] ParseSpacesData: Failed to parse space at index 1",
          "[WARNING] ParseSpacesData: Failed to parse units.json: Unspecific syntax error."}},
        {"[7]",
         "{}",
         "{\"value\":[" + unit + ",{}]}",
         true,
         "",
         1,
         0,
         {skip, "[WARNING] ParseSpacesData: Failed to parse space at index 0",
          "[INFO] ParseSpacesData: No valid spaces found in spaces.json",
          "[WARNING] PlanTemplateParser: Missing required string field: 'id'",
          "[WARNING] ParseUnitAsSpace: Unit missing 'id' field",
          "[WARNING] ParseSpacesData: Failed to parse unit at index 1",
          "[INFO] ParseSpacesData: Parsed 1 units from units.json for zone import"}},
        {"",
         "{}",
         "{}",
         true,
         "",
         0,
         0,
         {skip, "[WARNING] ParseSpacesData: units.json must be an array or an object with a 'value' array "
                "property"}},
        {"",
         "{}",
         "[]",
         true,
         "",
         0,
         0,
         {skip, "[INFO] ParseSpacesData: No valid units found in units.json"}},
    };
    for (const auto& c : cases) {
        HostDriver::ResetHost();
        TavroSpaceData data;
        GS::UniString error;
        EXPECT_EQ(
            P::ParseSpacesData(U(c.spaces.c_str()), U(c.project.c_str()), U(c.units.c_str()), data, error),
            c.result)
            << c.spaces << " | " << c.project << " | " << c.units;
        // Empty in each successful case, including those where the units text could not be used:
        // such trouble must not reach the caller as an error.
        EXPECT_EQ(Utf8(error), c.error);
        EXPECT_EQ(data.spaces.GetSize(), c.spaceCount) << c.spaces << " | " << c.units;
        EXPECT_EQ(data.spaceTypes.GetSize(), c.typeCount) << c.project;
        EXPECT_EQ(ReportTexts(), c.lines) << c.spaces << " | " << c.project << " | " << c.units;
    }
}

// The indices below depend on the order of entries in the fixture files, so reordering those files
// means changing them here.
TEST_F(SpaceDataReader, ReadsTheFixtureZones) {
    TavroSpaceData data;
    GS::UniString error;
    ASSERT_TRUE(P::ParseSpacesData(ReadFixture("zones/spaces.json"), ReadFixture("zones/project.json"),
                                   ReadFixture("zones/units.json"), data, error))
        << Utf8(error);
    EXPECT_THAT(ReportTexts(),
                ElementsAre("[INFO] ParseSpacesData: Parsed 4 units from units.json for zone import"));
    ASSERT_EQ(data.spaceTypes.GetSize(), 5u);
    EXPECT_EQ(data.spaceTypes[4].id, GS::UniString("corridor"));
    EXPECT_EQ(data.spaceTypes[4].className, GS::UniString("Circulation"));
    EXPECT_TRUE(data.spaceTypes[4].niaExclude);
    // Four of the 22 come from units.json. The spaces are read first and fill 0 to 17, the units
    // follow from 18 to 21, which is why index 19 is a unit.
    ASSERT_EQ(data.spaces.GetSize(), 22u);

    const TavroSpace& upperLiving = data.spaces[15];
    EXPECT_EQ(upperLiving.spaceTypeId, GS::UniString("living"));
    EXPECT_EQ(upperLiving.unitId, GS::UniString("B1-1-U2"));
    EXPECT_EQ(upperLiving.storyLevel, 1);
    EXPECT_EQ(upperLiving.labelPosition.x, 12000.0);
    EXPECT_EQ(upperLiving.labelPosition.z, 3000.0);
    // The unit part of an identifier need not look like U2: CORR is taken over as it stands, and
    // the level 1 still comes from the second part.
    const TavroSpace& corridor = data.spaces[17];
    EXPECT_EQ(corridor.unitId, GS::UniString("B1-1-CORR"));
    EXPECT_EQ(corridor.storyLevel, 1);
    const TavroSpace& mirroredUnit = data.spaces[19];
    EXPECT_EQ(mirroredUnit.spaceTypeId, GS::UniString("UNIT:B1-0-U2:B1-0"));
    EXPECT_EQ(mirroredUnit.storyLevel, 0);
    EXPECT_EQ(mirroredUnit.labelPosition.x, 11200.0); // the closing point counts: not 12000
    EXPECT_EQ(mirroredUnit.labelPosition.y, 5200.0);

    // Only the stories text is given; the other four arguments are empty, and the call still has
    // to succeed.
    TavroBuildingData stories;
    ASSERT_TRUE(P::ParseBuildingData(ReadFixture("zones/stories.json"), GS::UniString(), GS::UniString(),
                                     GS::UniString(), GS::UniString(), stories, error));
    ASSERT_EQ(stories.stories.GetSize(), 2u);
    EXPECT_EQ(stories.stories[1].heightOffset, 3000.0);
}

} // namespace
