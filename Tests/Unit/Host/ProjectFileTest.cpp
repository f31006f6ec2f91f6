#include "HostTest.hpp"
#include "Model/Project.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"
#include "ProjectText.hpp"

#include <cstring>

namespace {

using ProjectFileTest = TavroTest::HostTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Every element type the file knows, with properties, groups, joins, selection and three stories.
const char* const kEveryType = R"({
  "project": {"file": "/work/House.pln", "teamwork": true},
  "stories": {"list": [{"level": -3, "name": "Cellar"}, {"level": 0, "name": "Ground"}, {"level": 3.2, "height": 2.8}],
              "active": 1, "skipNullFloor": true},
  "elements": [
    {"type": "wall", "id": "W1", "story": 1, "begin": [0, 0], "end": [4, 0], "thickness": 0.2, "height": 3,
     "properties": {"Position": "Exterior"}},
    {"type": "wall", "id": "W2", "story": 1, "begin": [4, 0], "end": [4, 5.25], "thickness": 0.3},
    {"type": "door", "id": "D1", "owner": "W1", "position": 1.5, "width": 0.8},
    {"type": "zone", "id": "Z1", "story": 1, "name": "Living \u00e9", "outline": [[0.1, 0.1], [3.9, 0.1], [3.9, 4.9], [0.1, 4.9]],
     "holes": [[[1, 1], [2, 1], [2, 2]]]},
    {"type": "slab", "id": "S1", "story": 0, "outline": [[0, 0], [4, 0], [4, 5], [0, 5]], "holes": [[[1, 1], [1.5, 1], [1.5, 1.5]]],
     "thickness": 0.25},
    {"type": "line", "id": "L1", "story": 2, "begin": [0, 0], "end": [1, 1.000001]},
    {"type": "polyline", "id": "P1", "story": 2, "points": [[0, 0], [1, 0], [1, 2]]},
    {"type": "object", "id": "O1", "story": 1, "position": [2, 2], "angle": 0.785398, "part": "Door", "variation": 7,
     "parameters": {"A": 1.2, "label": "oak", "visible": true, "width": {"type": "length", "value": 0.9},
                    "count": {"type": "integer", "value": 3}, "head": {"type": "title"}}},
    {"type": "morph", "id": "M1", "story": 1, "body": {"box": [[0, 0, 0], [1, 2, 3]]}},
    {"type": "morph", "id": "M2", "story": 1,
     "body": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]], "faces": [[0, 2, 1], [0, 1, 3], [0, 3, 2], [1, 2, 3]]},
     "transformation": [1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 0.5]},
    {"type": "wall", "id": "{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}", "story": 0, "begin": [0, 0], "end": [0, 3], "thickness": 0.1,
     "properties": {"Position": "Interior"}}
  ],
  "groups": [["M1", "Z1"], ["W1", "W2"]],
  "merges": [["W2", "W1"]],
  "solidLinks": [{"target": "W2", "operator": "S1", "operation": "subtraction"},
                 {"target": "M2", "operator": "M1", "operation": "addition", "flags": 3000000000}],
  "selection": ["W1", "{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}", "Z1"]
})";

// Levels and heights are compared exactly, without a tolerance, because a dump read back has to
// yield the very same doubles. Heights are compared besides levels since the topmost story has no
// next level from which its height could follow.
bool SameStories(const Model::Stories& a, const Model::Stories& b) {
    // Equal sizes are settled first, so that the loop below may index both lists with the same i.
    if (a.list.size() != b.list.size() || a.firstIndex != b.firstIndex || a.active != b.active ||
        a.skipNullFloor != b.skipNullFloor)
        return false;
    for (std::size_t i = 0; i < a.list.size(); ++i)
        if (a.list[i].level != b.list[i].level || a.list[i].height != b.list[i].height ||
            !(a.list[i].name == b.list[i].name))
            return false;
    return true;
}

// What a project file describes, compared part by part.
void ExpectSameProject(const Model::Project& a, const Model::Project& b) {
    ASSERT_EQ(a.Elements().Ids(), b.Elements().Ids());
    for (const API_Guid& guid : a.Elements().Ids())
        EXPECT_TRUE(*a.Elements().Find(guid) == *b.Elements().Find(guid)) << a.NameOf(guid);
    EXPECT_EQ(a.undoable.selection.elements, b.undoable.selection.elements);
    EXPECT_EQ(a.undoable.groups, b.undoable.groups);
    EXPECT_TRUE(a.undoable.links == b.undoable.links);
    EXPECT_EQ(a.shortIds, b.shortIds);
    EXPECT_TRUE(SameStories(a.stories, b.stories));
    EXPECT_EQ(a.info.untitled, b.info.untitled);
    EXPECT_EQ(a.info.file, b.info.file);
    EXPECT_EQ(a.info.teamwork, b.info.teamwork);
    ASSERT_EQ(a.undoable.hotlinks.nodes.size(), b.undoable.hotlinks.nodes.size());
    for (std::size_t i = 0; i < a.undoable.hotlinks.nodes.size(); ++i) {
        EXPECT_EQ(a.undoable.hotlinks.nodes[i].guid, b.undoable.hotlinks.nodes[i].guid);
        EXPECT_EQ(a.undoable.hotlinks.nodes[i].name, b.undoable.hotlinks.nodes[i].name);
        EXPECT_EQ(a.undoable.hotlinks.nodes[i].file, b.undoable.hotlinks.nodes[i].file);
    }
}

using TavroTest::OpenText;

TEST_F(ProjectFileTest, ReadsEveryElementTypeIntoTheModel) {
    std::string error;
    ASSERT_TRUE(OpenText(kEveryType, &error)) << error;
    const Model::Project& project = Model::TheProject();
    ASSERT_EQ(project.Elements().Size(), 11u);
    EXPECT_EQ(project.stories.list.size(), 3u);
    EXPECT_EQ(project.stories.At(0).height, 3.0);
    EXPECT_EQ(project.stories.At(2).height, 2.8);
    EXPECT_TRUE(project.info.teamwork);

    // Short ids get the project's counter in file order; identifier texts are kept.
    API_Guid w1 = HostDriver::ElementId("W1");
    API_Guid first {};
    first.data4[7] = 1;
    EXPECT_EQ(w1, first);
    API_Guid kept = APIGuidFromString("{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}");
    EXPECT_TRUE(project.Elements().Contains(kept));

    const auto& door = project.Elements().Find(HostDriver::ElementId("D1"))->record;
    EXPECT_EQ(door.header.floorInd, 1); // its wall's story
    EXPECT_EQ(door.door.owner, w1);
    const auto& zone = *project.Elements().Find(HostDriver::ElementId("Z1"));
    EXPECT_NEAR(zone.zoneArea, 3.8 * 4.8 - 0.5, 1e-9);
    EXPECT_EQ(zone.record.zone.poly.nSubPolys, 2);
    EXPECT_EQ(zone.record.zone.poly.nCoords, 9); // each contour closed
    const auto& object = *project.Elements().Find(HostDriver::ElementId("O1"));
    EXPECT_EQ(object.record.header.type.variationID, 7u);
    ASSERT_EQ(object.memo.params.size(), 6u);
    EXPECT_EQ(object.memo.params[3].typeID, APIParT_Length);
    const auto& box = *project.Elements().Find(HostDriver::ElementId("M1"));
    ASSERT_TRUE(box.memo.morphBody.has_value());
    EXPECT_EQ(box.memo.morphBody->GetVertexCount(), 8u);
    EXPECT_EQ(box.memo.morphBody->GetEdgeCount(), 12u);
    EXPECT_EQ(box.memo.morphBody->GetPolygonCount(), 6u);

    API_Property position {};
    ASSERT_EQ(ACAPI_Element_GetPropertyValue(w1, Model::PositionPropertyGuid(), position), NoError);
    GS::UniString text;
    ASSERT_EQ(ACAPI_Property_GetPropertyValueString(position, &text), NoError);
    EXPECT_EQ(text, GS::UniString("Exterior"));
    EXPECT_THAT(HostDriver::Selection(), ElementsAre(w1, kept, HostDriver::ElementId("Z1")));
    EXPECT_THAT(HostDriver::Merges(), ElementsAre(ElementsAre(HostDriver::ElementId("W2"), w1)));
    auto links = HostDriver::SolidLinks();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].operatorElem, HostDriver::ElementId("S1"));
    EXPECT_EQ(links[0].operation, APISolid_Substract);
    EXPECT_EQ(links[0].flags, 0u);
    EXPECT_EQ(links[1].operation, APISolid_Add);
    EXPECT_EQ(links[1].flags, 3000000000u);
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), 0u); // the check's memo handles are released
}

// Modules as the add-on leaves them: nodes and instances without short ids, so the dump names
// them by their identifiers' texts; one node with a short id beside them.
const char* const kWithModules = R"({
  "stories": {"list": [{"level": 0, "name": "Ground"}, {"level": 3, "name": "First"}]},
  "hotlinkNodes": [
    {"id": "{00000000-0000-0000-0000-0000000000A1}", "name": "Tavro Unit PT-A", "file": "modules/a.mod"},
    {"id": "N2", "name": "Tavro Unit PT-B", "file": "/modules/b.mod"}],
  "elements": [
    {"type": "wall", "id": "W1", "begin": [0, 0], "end": [4, 0], "thickness": 0.2},
    {"type": "hotlink", "id": "{00000000-0000-0000-0000-0000000000B1}", "story": 0,
     "node": "{00000000-0000-0000-0000-0000000000A1}", "matrix": [1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 1, 0],
     "ignoreTopFloorLinks": true},
    {"type": "hotlink", "story": 1, "node": "{00000000-0000-0000-0000-0000000000A1}",
     "matrix": [-1, 0, 0, 16, 0, 1, 0, 2, 0, 0, 1, 0], "floorDifference": 1},
    {"type": "hotlink", "id": "H3", "story": 1, "node": "N2", "matrix": [0, -1, 0, 5, 1, 0, 0, 2, 0, 0, 1, 0]}]
})";

TEST_F(ProjectFileTest, ADumpOpensBackToAnEqualProject) {
    for (const char* project : {kEveryType, kWithModules}) {
        ASSERT_TRUE(OpenText(project)) << project;
        Model::Project before = Model::TheProject();
        std::string dump = HostDriver::DumpProject();
        std::string error;
        ASSERT_TRUE(OpenText(dump, &error)) << error;
        ExpectSameProject(before, Model::TheProject());
        EXPECT_EQ(HostDriver::DumpProject(), dump);
    }
}

TEST_F(ProjectFileTest, ElementsTheAddOnCreatedAreDumpedUnderTheirIdentifier) {
    ASSERT_TRUE(OpenText(kEveryType));
    GSErrCode err = ACAPI_CallUndoableCommand("Add a line", [] {
        API_Element line {};
        line.header.type.typeID = API_LineID;
        line.line.endC = {2.0, 0.0};
        return ACAPI_Element_Create(&line, nullptr);
    });
    ASSERT_EQ(err, NoError);
    std::string dump = HostDriver::DumpProject();
    const char* line = "{\"type\":\"line\",\"id\":\"{00000000-0000-0000-0000-00000000000B}\",\"story\":0,";
    EXPECT_THAT(dump, HasSubstr(line));
    EXPECT_THAT(
        dump,
        HasSubstr("{\"name\":\"Add a line\",\"created\":[\"{00000000-0000-0000-0000-00000000000B}\"],"));
    // Read back, the record's fields beyond the file's take the host's defaults: the file is equal.
    std::string error;
    ASSERT_TRUE(OpenText(dump, &error)) << error;
    EXPECT_EQ(HostDriver::DumpProject(), dump);
}

TEST_F(ProjectFileTest, TheDumpIsStableAndEndsWithTheHostsRecords) {
    ASSERT_TRUE(OpenText(
        R"({"elements":[{"type":"wall","id":"W1","begin":[0,0],"end":[0.1234567,0],"thickness":0.2}]})"));
    API_Guid w1 = HostDriver::ElementId("W1");
    ACAPI_CallUndoableCommand("Delete the wall", [w1] {
        GS::Array<API_Guid> ids;
        ids.Push(w1);
        ACAPI_Element_Delete(ids);
        return APIERR_CANCEL;
    });
    API_Element wall {};
    wall.header.type.typeID = API_WallID;
    ACAPI_Element_Create(&wall, nullptr); // outside an undoable command
    GSHandle kept = BMAllocateHandle(8, 0, 0);
    GSHandle never = reinterpret_cast<GSHandle>(&wall);
    BMKillHandle(&never);

    EXPECT_EQ(
        HostDriver::DumpProject(),
        "{\n"
        "  \"project\": {\"file\":null,\"teamwork\":false},\n"
        "  \"stories\": "
        "{\"list\":[{\"level\":0,\"name\":\"\",\"height\":3}],\"active\":0,\"skipNullFloor\":false},\n"
        "  \"elements\": [\n"
        "    "
        "{\"type\":\"wall\",\"id\":\"W1\",\"story\":0,\"begin\":[0,0],\"end\":[0.123457,0],\"thickness\":0.2,"
        "\"height\":3}\n"
        "  ],\n"
        "  \"groups\": [],\n"
        "  \"selection\": [],\n"
        "  \"undoSteps\": [\n"
        "    {\"name\":\"Delete the wall\",\"created\":[],\"changed\":[],\"deleted\":[\"W1\"],\"code\":" +
            std::to_string(APIERR_CANCEL) +
            ",\"rolledBack\":true}\n"
            "  ],\n"
            "  \"violations\": [\n"
            "    \"ACAPI_Element_Create: a model change outside an undoable command\"\n"
            "  ],\n"
            "  \"leaks\": {\"handles\":1,\"badFrees\":1,\"hostObjects\":0}\n"
            "}\n");
    BMKillHandle(&kept);
}

TEST_F(ProjectFileTest, ErrorsNameTheValueAtFault) {
    const std::string wall = R"({"type":"wall","id":"W1","begin":[0,0],"end":[4,0],"thickness":0.2})";
    const std::string zone = R"({"type":"zone","id":"Z1","outline":[[0,0],[1,0],[1,1]]})";
    const std::pair<std::string, const char*> cases[] = {
        {R"({"furniture":{}})", "unknown section \"furniture\""},
        {R"({"elements":[{"type":"stair"}]})", "elements[0]: unknown type \"stair\""},
        {R"({"elements":[{"type":"column"}]})", "elements[0]: unknown type \"column\""},
        {R"({"elements":[)" + wall +
             R"(,{"type":"wall","begin":[0,0],"end":[4,0],"thickness":0.2,"thikness":0.2}]})",
         "elements[1]: unknown member \"thikness\""},
        {R"({"elements":[{"type":"wall","begin":[0,0],"end":[4,0]}]})",
         "elements[0]: missing member \"thickness\""},
        {R"({"elements":[{"type":"wall","begin":[0,0],"end":[4,0],"thickness":"0.2"}]})",
         "elements[0].thickness: must be a number"},
        {R"({"elements":[{"type":"wall","begin":[0,0],"end":[4,0],"thickness":0}]})",
         "elements[0]: the host refuses the wall: the wall's thickness is not positive"},
        {R"({"elements":[{"type":"wall","story":2,"begin":[0,0],"end":[4,0],"thickness":0.2}]})",
         "elements[0].story: story 2 does not exist"},
        {R"({"elements":[{"type":"zone","outline":[[0,0],[1,0,0],[1,1]]}]})",
         "elements[0].outline[1]: must be a point [x, y]"},
        {R"({"elements":[{"type":"zone","outline":[[0,0],[1,0]]}]})",
         "elements[0]: the host refuses the zone: contour 1 has fewer than 3 corners"},
        {R"({"elements":[{"type":"slab","outline":[[0,0],[1,0],[1,1]],"holes":[[0,0]]}]})",
         "elements[0].holes[0][0]: must be a point [x, y]"},
        {R"({"elements":[)" + wall + "," + wall + "]}", "elements[1].id: \"W1\" is used twice"},
        {R"({"elements":[)" + wall + R"(],"selection":["W9"]})", "selection[0]: no element \"W9\""},
        {R"({"elements":[)" + wall + R"(],"selection":["W1","W1"]})",
         "selection[1]: \"W1\" is selected already"},
        {R"({"elements":[)" + wall + "," + zone + R"(],"groups":[["W1","Z1"],["Z1"]]})",
         "groups[1][0]: \"Z1\" is in a group already"},
        {R"({"elements":[)" + wall + R"(],"merges":[["W1"]]})", "merges[0]: a merge has two elements at least"},
        {R"({"elements":[)" + wall + "," + zone + R"(],"merges":[["W1","Z1"],["Z1","W1"]]})",
         "merges[1][0]: \"Z1\" is merged already"},
        {R"({"elements":[)" + wall + "," + zone + R"(],"solidLinks":[{"target":"W1","operator":"Z9","operation":"addition"}]})",
         "solidLinks[0].operator: no element \"Z9\""},
        {R"({"elements":[)" + wall + "," + zone + R"(],"solidLinks":[{"target":"W1","operator":"Z1","operation":"cut"}]})",
         "solidLinks[0].operation: unknown operation \"cut\""},
        {R"({"elements":[)" + wall + "," + zone +
             R"(],"solidLinks":[{"target":"W1","operator":"Z1","operation":"addition","flags":-1}]})",
         "solidLinks[0].flags: must be a whole number from 0"},
        {R"({"elements":[)" + wall + R"(],"solidLinks":[{"target":"W1","operator":"W1","operation":"addition"}]})",
         "solidLinks[0]: the host refuses the link: an element cannot operate on itself"},
        {R"({"elements":[)" + wall + "," + zone +
             R"(],"solidLinks":[{"target":"W1","operator":"Z1","operation":"addition"},{"target":"W1","operator":"Z1","operation":"subtraction"}]})",
         "solidLinks[1]: the host refuses the link: the target is linked to that operator already"},
        {R"({"elements":[{"type":"door","owner":"W1","position":1}]})",
         "elements[0].owner: no element \"W1\""},
        {R"({"elements":[)" + zone + R"(,{"type":"door","owner":"Z1","position":1}]})",
         "elements[1].owner: \"Z1\" is not a wall"},
        {R"({"elements":[)" + wall + R"(,{"type":"door","owner":"W1","position":5}]})",
         "elements[1]: the host refuses the door: the door's position 5.000000 is off its wall (length "
         "4.000000)"},
        {R"({"elements":[{"type":"object","position":[0,0],"part":"Sofa"}]})",
         "elements[0].part: no library part \"Sofa\""},
        {R"({"elements":[{"type":"wall","begin":[0,0],"end":[4,0],"thickness":0.2,"properties":{"Positon":"Exterior"}}]})",
         "elements[0].properties: unknown property \"Positon\""},
        {R"({"elements":[{"type":"wall","begin":[0,0],"end":[4,0],"thickness":0.2,"properties":{"Position":"Outside"}}]})",
         "elements[0].properties.Position: \"Outside\" is not a value of \"Position\""},
        {R"({"elements":[{"type":"morph","body":{"vertices":[[0,0,0]],"faces":[[0,0,1]]}}]})",
         "elements[0].body.faces[0][2]: must be the index of a vertex (0 to 1)"},
        {R"({"stories":{"list":[{"level":0},{"level":0}]}})", "stories.list[1].level: levels must rise"},
        {R"({"stories":{"list":[{"level":0,"height":2},{"level":3}]}})",
         "stories.list[0].height: the height disagrees with the next story's level"},
        {R"({"stories":{"list":[{"level":0}],"active":1}})", "stories.active: story 1 does not exist"},
        {R"({"project":{"file":null,"shared":true}})", "project: unknown member \"shared\""},
        {R"({"elements":{}})", "elements: must be an array"},
        {R"({"elements":[3]})", "elements[0]: must be an object"},
        {R"({"elements":[{"type":"wall","story":0.5,"begin":[0,0],"end":[4,0],"thickness":0.2}]})",
         "elements[0].story: must be a whole number"},
        {R"({"elements":[{"type":"object","position":[0,0],"part":"Door","variation":-1}]})",
         "elements[0].variation: must be a whole number from 0 or a code of four characters"},
        {R"({"elements":[{"type":"object","position":[0,0],"part":"Door","parameters":{"w":{"type":"length"}}}]})",
         "elements[0].parameters.w: missing member \"value\""},
        {R"({"elements":[{"type":"object","position":[0,0],"part":"Door","parameters":{"w":{"type":"size","value":1}}}]})",
         "elements[0].parameters.w.type: unknown parameter type \"size\""},
        {R"({"elements":[{"type":"morph","body":{"box":[[1,0,0],[0,1,1]]}}]})",
         "elements[0].body.box: the first corner must be below the second on every axis"},
        {R"({"elements":[{"type":"morph","body":{"box":[[0,0,0],[1,1,1]]},"transformation":[1,0,0]}]})",
         "elements[0].transformation: a transformation is 12 numbers (three rows of four)"},
        {R"({"groups":[3]})", "groups[0]: must be an array"},
        {R"({"selection":[3]})", "selection[0]: must be a text"},
        {R"({"stories":{"list":[]}})", "stories.list: a project has one story at least"},
        {R"({"project":{"file":3}})", "project.file: must be a text"},
        {"[]", "a project file must be an object of sections"},
        {"{", "not valid JSON: Missing a name for object member. (offset 1)"},
        {std::string(300, '[') + std::string(300, ']'),
         "not valid JSON: nested deeper than 256 levels (offset 256)"},
    };
    ASSERT_TRUE(
        OpenText(R"({"elements":[{"type":"wall","id":"X","begin":[0,0],"end":[1,0],"thickness":0.1}]})"));
    std::string before = HostDriver::DumpProject();
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(OpenText(text, &error)) << text;
        EXPECT_EQ(error, message) << text;
        EXPECT_EQ(HostDriver::DumpProject(), before) << text; // the open project stays
    }
}

// Values too large for the dump's rounding to scale are written as they are, not as null.
TEST_F(ProjectFileTest, DumpsOfHugeValuesOpenBack) {
    // The largest double is about 1.8e308. Scaling 1e305 by a million to round at six decimals
    // would give 1e311, which overflows to infinity, and JSON has no number for that. In the last
    // text the two levels lie 2e308 apart, so even the height derived from them exceeds the range.
    const char* const projects[] = {
        R"({"elements": [{"type": "wall", "begin": [-1e305, 0], "end": [1e305, 0], "thickness": 0.2}]})",
        R"({"elements": [{"type": "line", "begin": [1e300, -1e300], "end": [0, 0]}]})",
        R"({"stories": {"list": [{"level": 1e305}]}})",
        R"({"stories": {"list": [{"level": -1e308}, {"level": 1e308}]}})",
    };
    for (const char* project : projects) {
        std::string error;
        // An ASSERT, since the dump below would otherwise show the project of the round before.
        ASSERT_TRUE(OpenText(project, &error)) << project << ": " << error;
        const std::string dump = HostDriver::DumpProject();
        EXPECT_TRUE(OpenText(dump, &error)) << project << ": " << error << "\n" << dump;
        EXPECT_EQ(HostDriver::DumpProject(), dump) << project;
    }
}

// A dump carries sections about the host's records, and it must open as a project file. They are
// accepted without being taken over: the step and the violation given here do not turn up in the
// journal, and their contents need not even look like those of a real dump.
TEST_F(ProjectFileTest, ADumpsOwnSectionsAreReadAndIgnored) {
    std::string error;
    ASSERT_TRUE(OpenText(R"({"undoSteps":[{"name":"x"}],"violations":["y"],"leaks":{"handles":5}})", &error))
        << error;
    EXPECT_EQ(HostDriver::UndoSteps().size(), 0u);
    EXPECT_EQ(HostDriver::Violations().size(), 0u);
}

// Separates two things that look alike: the history that Undo can step back through, which belongs
// to the open project, and the journal of commands that were run, which does not.
TEST_F(ProjectFileTest, OpeningForgetsTheUndoHistoryButNotTheJournal) {
    ASSERT_TRUE(OpenText(R"({"elements":[{"type":"line","id":"L1","begin":[0,0],"end":[1,0]}]})"));
    // The command changes nothing and still counts as a step.
    ACAPI_CallUndoableCommand("Move", [] { return NoError; });
    ASSERT_TRUE(OpenText(R"({"elements":[{"type":"line","id":"L2","begin":[0,0],"end":[2,0]}]})"));
    // Undoing across an opening would apply the step to elements that are no longer there, so
    // there must be nothing left to undo, while the journal still lists the one command.
    EXPECT_FALSE(HostDriver::Undo());
    EXPECT_EQ(HostDriver::UndoSteps().size(), 1u);
    // Short ids go with their project. A name that is not known gives the null identifier and no
    // error.
    EXPECT_EQ(HostDriver::ElementId("L1"), APINULLGuid);

    HostDriver::NewProject();
    EXPECT_EQ(HostDriver::ElementCount(), 0u);
    EXPECT_EQ(HostDriver::ElementId("L2"), APINULLGuid);
}

TEST_F(ProjectFileTest, OpensAFileAndNamesItInErrors) {
    std::string error;
    EXPECT_FALSE(HostDriver::OpenProjectFile("/nonexistent/p.json", &error));
    EXPECT_EQ(error, "cannot read /nonexistent/p.json: no such file");
    ASSERT_TRUE(
        HostDriver::OpenProjectFile(TAVRO_FIXTURES_DIR "/../../examples/projects/two-rooms.json", &error))
        << error;
    EXPECT_EQ(HostDriver::ElementCount(), 8u);
}

// The expected fragments are worked out by hand from the small project below, which has one
// element of each kind under test and a second story without a name.
TEST_F(ProjectFileTest, ThePlanPictureDrawsEachStoryAsALayer) {
    ASSERT_TRUE(OpenText(R"({
      "stories": {"list": [{"level": 0, "name": "Ground & <1>"}, {"level": 3}]},
      "elements": [
        {"type": "wall", "id": "W1", "begin": [0, 0], "end": [4, 0], "thickness": 0.2},
        {"type": "door", "id": "D1", "owner": "W1", "position": 2, "width": 1},
        {"type": "zone", "id": "Z1", "name": "Bed \"A\"", "outline": [[0, 0], [4, 0], [4, 2], [0, 2]]},
        {"type": "slab", "id": "S1", "story": 1, "outline": [[0, 0], [4, 0], [4, 2], [0, 2]]},
        {"type": "object", "id": "O1", "position": [1, 1], "part": "Chair"}
      ]})"));
    std::string svg = HostDriver::PlanPicture();
    // Each story takes 4 for its content plus a margin of 1 on both sides, so two stories make 12.
    // The height is 1 for the header, two margins and 2.1 of content, from the wall's lower edge
    // at -0.1 up to 2. At 40 pixels per metre that gives 480 by 204.
    EXPECT_THAT(svg,
                HasSubstr("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 12 5.1\" width=\"480\" "
                          "height=\"204\">"));
    // The name holds characters that are markup in SVG, so they must come out as entities.
    EXPECT_THAT(svg,
                HasSubstr("<g id=\"story-0\">\n<text class=\"story-name\" x=\"1\" y=\"0.8\">Story 0: Ground "
                          "&amp; &lt;1&gt;</text>\n"));
    // The plan's y axis points up: y = 2 lies at the top of the frame (1 m header, 1 m margin), y = 0
    // two metres below it; the wall's footprint reaches 0.1 m to each side of its reference line.
    EXPECT_THAT(svg, HasSubstr("<path class=\"wall\" d=\"M1 3.9L5 3.9L5 4.1L1 4.1Z\"/>"));
    // The door is centred on its position: 2 along the wall with width 1 covers 1.5 to 2.5, and
    // the margin shifts that to 2.5 to 3.5. Across, it fills the wall's thickness.
    EXPECT_THAT(svg, HasSubstr("<path class=\"door\" d=\"M2.5 3.9L3.5 3.9L3.5 4.1L2.5 4.1Z\"/>"));
    EXPECT_THAT(svg, HasSubstr("<path class=\"zone\" style=\"fill:#d9d9d9\" d=\"M1 4L5 4L5 2L1 2Z\"/>"));
    // The label sits at the middle of the zone: (2, 1) in the plan becomes x = 2 + 1 and y = 4 -
    // 1.
    EXPECT_THAT(svg, HasSubstr("<text class=\"zone-name\" x=\"3\" y=\"3\">Bed &quot;A&quot;</text>"));
    // An object without parameters of its own is drawn as its part's A x B (the chair's 0.5 m).
    EXPECT_THAT(svg, HasSubstr("<path class=\"object\" d=\"M2 3L2.5 3L2.5 2.5L2 2.5Z\"/>"));
    // The second story begins after the first one's width of 6, so its x values are shifted by 6 +
    // 1 = 7. Without a name the title has no colon.
    EXPECT_THAT(svg,
                HasSubstr("<g id=\"story-1\">\n<text class=\"story-name\" x=\"7\" y=\"0.8\">Story 1</text>\n"
                          "<g class=\"layer\" data-layer=\"Base Layer\">\n"
                          "<path class=\"slab\" d=\"M7 4L11 4L11 2L7 2Z\"/>\n</g>\n</g>"));
    // Walls above zones, zones above slabs.
    EXPECT_LT(svg.find("class=\"zone\""), svg.find("class=\"wall\""));

    // An element with nothing to draw (a wall of no length, as the user's defaults give it) draws
    // no empty path.
    HostDriver::AddElement(API_WallID);
    EXPECT_THAT(HostDriver::PlanPicture(), Not(HasSubstr("d=\"\"")));
}

} // namespace
