#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"
#include "ProjectText.hpp"

#include "ACAPinc.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ProjectFileAttributes = TavroTest::HostTest;

using TavroTest::OpenText;

// The entries refer to one another by name: the material to its fill and surface, the composite to
// the material, the elements to layers, composites, categories and other elements. The material's
// name contains quotes to test the escaping, and the last part's parent is an identifier that no
// listed part has, which must not stop the project from opening.
const char* const kProject = R"({
 "attributes": {
  "layers": [{"name": "Base Layer"}, {"name": "Tavro Unit Walls", "intersectionGroup": 5, "locked": true}],
  "fills": [{"name": "Hatch", "kind": "vector"}, {"name": "Solid", "kind": "solid"}],
  "surfaces": [{"name": "White", "color": [1, 1, 1], "texture": "Plaster.jpg"}, {"name": "Gray", "color": [0.5, 0.5, 0.5], "kind": "matte"}],
  "buildingMaterials": [{"name": "Concrete \"C30\"", "cutFill": "Solid", "surface": "Gray", "priority": 100,
                         "cutFillPen": 91, "density": 2400, "showUncutLines": true}],
  "composites": [{"name": "Wall 250", "use": ["wall", "slab"], "skins": [{"material": "Concrete \"C30\"", "thickness": 0.1},
                  {"material": "Concrete \"C30\"", "thickness": 0.05, "core": true}, {"material": "Concrete \"C30\"", "thickness": 0.1}]},
                 null],
  "zoneCategories": [{"name": "Other", "code": "OTH", "color": [0.8, 0.8, 0.8]}, {"name": "LIVING_ROOM", "color": [1, 0.9, 0.6]}]
 },
 "library": {"parts": [
  {"name": "Door Family", "kind": "door", "placeable": false, "template": true},
  {"name": "Door", "kind": "door", "parent": "Door Family", "file": "/lib/Door.gsm", "parameters": {"A": {"type": "length", "value": 0.9}}},
  {"name": "Old Door", "kind": "door", "parent": "{00000000-0000-0000-0000-0000000000AA}-{00000000-0000-0000-0000-000000000000}"}]},
 "elements": [
  {"type": "wall", "id": "W1", "layer": "Tavro Unit Walls", "begin": [0, 0], "end": [4, 0], "thickness": 0.25, "composite": "Wall 250"},
  {"type": "slab", "id": "S1", "outline": [[0, 0], [4, 0], [4, 4]], "material": "Concrete \"C30\""},
  {"type": "zone", "id": "Z1", "name": "Living", "category": "LIVING_ROOM", "outline": [[0.5, 0.5], [3, 0.5], [3, 3]]},
  {"type": "label", "id": "L1", "parent": "Z1", "position": [1, 1], "text": "Living"}]
})";

TEST_F(ProjectFileAttributes, AttributesPartsAndLabelsOpenAndDumpBackToTheSameProject) {
    std::string error;
    ASSERT_TRUE(OpenText(kProject, &error)) << error;
    std::string dump = HostDriver::DumpProject();
    EXPECT_THAT(dump, HasSubstr(R"("layer":"Tavro Unit Walls")"));
    EXPECT_THAT(dump, HasSubstr(R"("composite":"Wall 250")"));
    EXPECT_THAT(dump, HasSubstr(R"("material":"Concrete \"C30\"")"));
    EXPECT_THAT(dump, HasSubstr(R"("category":"LIVING_ROOM")"));
    EXPECT_THAT(dump, HasSubstr(R"("parent":"Door Family")"));
    ASSERT_TRUE(OpenText(dump, &error)) << error;
    EXPECT_EQ(HostDriver::DumpProject(), dump);

    API_Attribute composite {};
    composite.header.typeID = API_CompWallID;
    composite.header.index = 1;
    ASSERT_EQ(ACAPI_Attribute_Get(&composite), NoError);
    EXPECT_DOUBLE_EQ(composite.compWall.totalThick, 0.25);
    EXPECT_EQ(composite.compWall.useFlags, APICWall_ForWall | APICWall_ForSlab);
    API_Element wall {};
    wall.header.guid = HostDriver::ElementId("W1");
    ASSERT_EQ(ACAPI_Element_Get(&wall), NoError);
    EXPECT_EQ(wall.header.layer, 2);
    EXPECT_EQ(wall.wall.modelElemStructureType, API_CompositeStructure);
}

TEST_F(ProjectFileAttributes, ThePlanPictureGroupsByLayerAndFillsZonesWithTheirCategorysColour) {
    std::string error;
    ASSERT_TRUE(OpenText(kProject, &error)) << error;
    std::string svg = HostDriver::PlanPicture();
    std::size_t base = svg.find("<g class=\"layer\" data-layer=\"Base Layer\">");
    std::size_t walls = svg.find("<g class=\"layer\" data-layer=\"Tavro Unit Walls\">");
    ASSERT_NE(base, std::string::npos);
    ASSERT_NE(walls, std::string::npos);
    // The wall is the first element in the text but lies on layer 2, so the order of the elements
    // would put its group first.
    EXPECT_LT(base, walls); // by layer index
    EXPECT_LT(walls, svg.find("<path class=\"wall\""));
    // The category's colour [1, 0.9, 0.6] scaled to 255 is 255, 230 and 153 after rounding, which
    // is ff, e6 and 99.
    EXPECT_THAT(svg, HasSubstr("<path class=\"zone\" style=\"fill:#ffe699\" d="));
    EXPECT_THAT(svg, HasSubstr("<text class=\"label\" x=\"2\" y=\"5\">Living</text>"));
}

TEST_F(ProjectFileAttributes, ANewProjectWritesNeitherAttributesNorLibrary) {
    std::string dump = HostDriver::DumpProject();
    EXPECT_THAT(dump, Not(HasSubstr("\"attributes\"")));
    EXPECT_THAT(dump, Not(HasSubstr("\"library\"")));
    ASSERT_TRUE(ACAPI_CallUndoableCommand("Layer", [] {
                    API_Attribute layer {};
                    layer.header.typeID = API_LayerID;
                    std::strcpy(layer.header.name, "Tavro Furniture");
                    return ACAPI_Attribute_Create(&layer, nullptr);
                }) == NoError);
    dump = HostDriver::DumpProject();
    EXPECT_THAT(dump, HasSubstr(R"("attributes": {"layers":[)"));
    EXPECT_THAT(
        dump,
        HasSubstr(R"({"name":"Tavro Furniture","intersectionGroup":0,"hidden":false,"locked":false}]})"));
    EXPECT_THAT(dump, Not(HasSubstr("\"fills\"")));
}

TEST_F(ProjectFileAttributes, ErrorsNameTheMemberAtFault) {
    // Indices in the paths count from 0, so color[1] is the 2 in [1,2,1]. Names that a text does
    // not define can still come from the new project: Brick resolves, and the error is about the
    // thickness. A list that is given replaces the project's own, so a single material B leaves
    // Cavity Wall without its material 2. The label's paragraph covers 3 characters of a text of
    // 2.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"attributes":{"linetypes":[]}})", "attributes: unknown member \"linetypes\""},
        {R"({"attributes":{"layers":[{"name":"A"},{"name":"A"}]}})",
         "attributes.layers[1].name: \"A\" is used twice"},
        {R"({"attributes":{"fills":[{"name":"F","kind":"dotted"}]}})",
         "attributes.fills[0].kind: unknown fill kind \"dotted\""},
        {R"({"attributes":{"surfaces":[{"name":"S","colour":[1,1,1]}]}})",
         "attributes.surfaces[0]: unknown member \"colour\""},
        {R"({"attributes":{"surfaces":[{"name":"S","color":[1,2,1]}]}})",
         "attributes.surfaces[0].color[1]: a colour is three numbers from 0 to 1"},
        {R"({"attributes":{"buildingMaterials":[{"name":"B","cutFill":"Stripes"}]}})",
         "attributes.buildingMaterials[0].cutFill: no fill \"Stripes\""},
        {R"({"attributes":{"composites":[{"name":"C","skins":[]}]}})",
         "attributes.composites[0]: the host refuses the composite: a composite needs one skin at least"},
        {R"({"attributes":{"composites":[{"name":"C","skins":[{"material":"Brick","thickness":-1}]}]}})",
         "attributes.composites[0]: the host refuses the composite: a skin's thickness must be positive"},
        {R"({"attributes":{"buildingMaterials":[{"name":"B"}]}})",
         "attributes: the new project's composite \"Cavity Wall\" no longer fits (the skin's building "
         "material 2 "
         "does not exist): give \"composites\" too"},
        {R"({"elements":[{"type":"wall","begin":[0,0],"end":[1,0],"thickness":0.1,"layer":"Roof"}]})",
         "elements[0].layer: no layer \"Roof\""},
        {R"({"elements":[{"type":"wall","begin":[0,0],"end":[1,0],"thickness":0.1,"material":"Brick","composite":"Cavity Wall"}]})",
         "elements[0].composite: an element has a building material or a composite, not both"},
        {R"({"elements":[{"type":"zone","category":"Garage","outline":[[0,0],[1,0],[1,1]]}]})",
         "elements[0].category: no zoneCategory \"Garage\""},
        {R"({"elements":[{"type":"label","parent":"Z9","position":[0,0],"text":"x"}]})",
         "elements[0].parent: no element \"Z9\""},
        {R"({"elements":[{"type":"label","position":[0,0],"text":"ab","paragraphs":[{"from":0,"range":3,"runs":[]}]}]})",
         "elements[0]: the host refuses the label: paragraph 0 lies outside the label's text"},
        {R"({"library":{"parts":[{"name":"D","kind":"door","parent":"E"}]}})",
         "library.parts[0].parent: no library part \"E\""},
        {R"({"library":{"parts":[{"name":"D","kind":"stair"}]}})",
         "library.parts[0].kind: unknown kind \"stair\""},
        {R"({"library":{"parts":[{"name":"D","kind":"door","id":"D1"}]}})",
         "library.parts[0].id: not a unique identifier (\"{main}-{revision}\")"},
        {R"({"library":{"parts":[]},"elements":[{"type":"object","position":[0,0],"part":"Door"}]})",
         "elements[0].part: no library part \"Door\""},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(OpenText(text, &error)) << text;
        // The whole message is compared, not a part of it, so a change of wording in the reader
        // has to be made here too.
        EXPECT_EQ(error, message) << text;
    }
}

} // namespace
