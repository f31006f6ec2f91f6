#include "Commands/ContextCommands.hpp"
#include "Commands/MorphCommands.hpp"

#include "ExportTestSupport.hpp"
#include "JSValueJson.hpp"
#include "MeshProperties.hpp"
#include "ParsedJson.hpp"

namespace {

using ExportTest::Id;
using ExportTest::MeshOf;
using ExportTest::Open;
using ExportTest::Utf8;
using JSCommands::ContextCommands;
using JSCommands::MeshData;
using JSCommands::MorphCommands;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using BuildingMassTest = TavroTest::HostTest;

// The command gets a null argument and takes its input from the current selection, so a project
// must be opened before this is called. Each call runs the command afresh.
rapidjson::Document BuildingMass() {
    return TavroTest::ParsedJson(
        HostDriver::JSValueToJson(MorphCommands::GetBuildingMassAsJson(GS::Ref<JS::Base>())));
}

// An L-shaped prism, 3 m high, as a morph body: bottom, top and six sides, wound outward.
const char* const kLBody = R"({"vertices":[[0,0,0],[6,0,0],[6,2,0],[2,2,0],[2,5,0],[0,5,0],
    [0,0,3],[6,0,3],[6,2,3],[2,2,3],[2,5,3],[0,5,3]],
    "faces":[[5,4,3,2,1,0],[6,7,8,9,10,11],[0,1,7,6],[1,2,8,7],[2,3,9,8],[3,4,10,9],[4,5,11,10],[5,0,6,11]]})";

// The selection is not empty here: it holds a wall, which the command does not count as a morph.
TEST_F(BuildingMassTest, WithoutMorphsTheAnswerIsTheErrorObject) {
    Open(
        R"({"elements":[{"type":"wall","id":"W","begin":[0,0],"end":[3,0],"thickness":0.3}],"selection":["W"]})");
    rapidjson::Document doc = BuildingMass();
    EXPECT_EQ(doc["success"].GetInt(), 0);
    EXPECT_STREQ(doc["error"].GetString(), "No Morph elements selected. Please select at least one Morph.");
    // This refusal appears in the reply alone and writes no report line.
    EXPECT_THAT(ReportTexts(), IsEmpty());
}

TEST_F(BuildingMassTest, MorphsAreClosedOutwardMeshesInSelectionOrder) {
    Open(std::string(R"({"elements":[
        {"type":"morph","id":"B","body":{"box":[[0,0,0],[1,2,3]]},"transformation":[1,0,0,2.5,0,1,0,0,0,0,1,0]},
        {"type":"slab","id":"S","outline":[[0,0],[4,0],[4,3],[0,3]]},
        {"type":"morph","id":"L","body":)") +
         kLBody + R"(}],"selection":["L","S","B"]})");
    // The selection runs L, S, B while the project lists B, S, L. The slab is passed over without
    // an error and leaves no gap, so the L is value[0] and the box value[1].
    rapidjson::Document doc = BuildingMass();
    EXPECT_EQ(doc["version"].GetInt(), 1);
    EXPECT_STREQ(doc["type"].GetString(), "array<mesh>");
    const rapidjson::Value& value = doc["value"];
    ASSERT_EQ(value.Size(), 2u);
    MeshData l = MeshOf(value[0]);
    MeshData box = MeshOf(value[1]);
    MeshProperties::ExpectClosedOutward(l, "L");
    MeshProperties::ExpectClosedOutward(box, "box");
    // Six quadrilaterals give two triangles each, 12 in all. The L has two hexagons of four
    // triangles and six quadrilaterals of two, 8 + 12 = 20.
    EXPECT_EQ(box.faces.GetSize(), 12u);
    EXPECT_EQ(l.faces.GetSize(), 20u);
    // The L's outline covers 6 x 2 + 2 x 3 = 18 square metres, and the prism is 3 m high.
    EXPECT_NEAR(MeshProperties::SignedVolume(l), 18.0 * 3.0 * 1e9, 1.0);
    EXPECT_NEAR(MeshProperties::Area(box), 2 * (2 + 3 + 6) * 1e6, 1e-3);
    // The fourth number of the transformation moves the box by 2.5 m along x, so its corner at 0
    // lands on 2500 mm.
    EXPECT_DOUBLE_EQ(value[1]["vertices"][0][0].GetDouble(), 2500.0);
    EXPECT_TRUE(value[1]["faces"][0][0].IsInt());
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
}

// A body wound inward is turned whole; the L's inner corner faces look toward its centroid and
// still stay outward.
TEST_F(BuildingMassTest, AnInwardMassIsTurnedOutward) {
    std::string inward = kLBody;
    // The vertices of kLBody with the corners of each face in reverse: [0,1,7,6] becomes
    // [6,7,1,0].
    inward = R"({"vertices":[[0,0,0],[6,0,0],[6,2,0],[2,2,0],[2,5,0],[0,5,0],
        [0,0,3],[6,0,3],[6,2,3],[2,2,3],[2,5,3],[0,5,3]],
        "faces":[[0,1,2,3,4,5],[11,10,9,8,7,6],[6,7,1,0],[7,8,2,1],[8,9,3,2],[9,10,4,3],[10,11,5,4],[11,6,0,5]]})";
    Open(R"({"elements":[{"type":"morph","id":"L","body":)" + inward + R"(}],"selection":["L"]})");
    rapidjson::Document doc = BuildingMass();
    MeshProperties::ExpectClosedOutward(MeshOf(doc["value"][0]), "inward L");
}

TEST_F(BuildingMassTest, OneFaceThatCannotBeTriangulatedFailsTheCommand) {
    Open(R"({"elements":[{"type":"morph","id":"B","body":{"box":[[0,0,0],[1,1,1]]}},
        {"type":"morph","id":"F","body":{"vertices":[[0,0,0],[1,0,0],[0,1,0],[2,0,0],[3,0,0],[4,0,0],[5,0,0]],
          "faces":[[0,1,2],[3,4,5,6]]}}],"selection":["B","F"]})");
    // The counts belong to the failing morph F alone, one bad face of its two; the six faces of B
    // are not added. B is readable, yet the reply holds no partial value.
    rapidjson::Document doc = BuildingMass();
    EXPECT_EQ(doc["success"].GetInt(), 0);
    EXPECT_STREQ(doc["error"].GetString(), "Failed to triangulate 1 faces out of 2 total faces.");
    EXPECT_FALSE(doc.HasMember("value"));
    // Exactly two error lines, the cause before the summary. Faces are counted from zero, so face
    // 1 is [3,4,5,6], whose corners lie on one line.
    EXPECT_THAT(
        LinesWith("[ERROR] "),
        testing::ElementsAre(HasSubstr("[ERROR] MorphCommands: Cannot export: Face 1 has collinear"),
                             "[ERROR] MorphCommands: Failed to triangulate 1 faces out of 2 total faces."));
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
}

TEST_F(BuildingMassTest, AMorphWithoutPolygonsHasNoFaces) {
    Open(R"({"elements":[{"type":"morph","id":"E","body":{"vertices":[[0,0,0],[1,0,0]],"faces":[]}}],
        "selection":["E"]})");
    // No face means no failed face, so the command succeeds and keeps both vertices although
    // nothing uses them.
    rapidjson::Document doc = BuildingMass();
    EXPECT_EQ(doc["value"][0]["vertices"].Size(), 2u);
    EXPECT_EQ(doc["value"][0]["faces"].Size(), 0u);
}

// A face with a hole (a contour after a reference of 0) is triangulated with its hole, in both
// readers.
TEST_F(BuildingMassTest, AMorphFaceWithAHoleKeepsItsHole) {
    Open(R"({"elements":[{"type":"morph","id":"H","body":{
        "vertices":[[0,0,0],[4,0,0],[4,4,0],[0,4,0],[1,1,0],[1,3,0],[3,3,0],[3,1,0]],
        "faces":[{"contours":[[0,1,2,3],[4,5,6,7]]}]}}],"selection":["H"]})");
    // The outline covers 16 square metres and the hole 4, leaving 12. A reader that ignored the
    // second contour would report 16.
    MeshData mesh;
    GS::UniString error;
    ASSERT_TRUE(MorphCommands::ExtractMorphMesh(Id("H"), mesh, error)) << Utf8(error);
    EXPECT_TRUE(MeshProperties::IndicesInRange(mesh));
    EXPECT_NEAR(MeshProperties::Area(mesh), 12e6, 1e-3);

    GS::Array<MeshData> meshes;
    ASSERT_TRUE(ContextCommands::ExtractMorphMesh(Id("H"), meshes, error));
    ASSERT_EQ(meshes.GetSize(), 1u);
    EXPECT_NEAR(MeshProperties::Area(meshes[0]), 12e6, 1e-3);
}

// The two readers differ only in what a face that cannot be triangulated does.
TEST_F(BuildingMassTest, TheReadersDifferInTheirFailedFaces) {
    Open(R"({"elements":[{"type":"morph","id":"F","body":{"vertices":[[0,0,0],[1,0,0],[2,0,0],[3,0,0]],
        "faces":[[0,1,2,3]]}},
        {"type":"morph","id":"G","body":{"vertices":[[0,0,0],[1,0,0],[0,1,0],[2,0,0],[3,0,0],[4,0,0],[5,0,0]],
          "faces":[[0,1,2],[3,4,5,6]]}}]})");
    MeshData mesh;
    GS::UniString error;
    EXPECT_FALSE(MorphCommands::ExtractMorphMesh(Id("F"), mesh, error));
    EXPECT_EQ(Utf8(error), "Failed to triangulate 1 faces out of 1 total faces.");

    GS::Array<MeshData> meshes;
    // The first reader has left its text in error; without clearing it the check for an empty text
    // below would see that one.
    error.Clear();
    EXPECT_FALSE(ContextCommands::ExtractMorphMesh(Id("F"), meshes, error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_TRUE(meshes.IsEmpty());
    // The context keeps the faces that could be triangulated.
    EXPECT_TRUE(ContextCommands::ExtractMorphMesh(Id("G"), meshes, error));
    ASSERT_EQ(meshes.GetSize(), 1u);
    // The triangle [0,1,2] remains; the collinear face is dropped without failing the element.
    EXPECT_EQ(meshes[0].faces.GetSize(), 1u);
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
}

TEST_F(BuildingMassTest, HostFailuresEndTheMorphWithTheirTexts) {
    Open(R"({"elements":[{"type":"morph","id":"B","body":{"box":[[0,0,0],[1,1,1]]}}],"selection":["B"]})");
    // The failure is tied to element B, and its code must appear unchanged in both the reply and
    // the report.
    HostDriver::FailCallsFor("ACAPI_Element_GetMemo", "B", APIERR_MEMFULL);
    rapidjson::Document doc = BuildingMass();
    EXPECT_STREQ(doc["error"].GetString(), "Failed to get element memo: -2130313214");
    EXPECT_THAT(ReportTexts(), Contains("[ERROR] MorphCommands: Failed to get element memo: -2130313214"));
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
    EXPECT_EQ(HostDriver::BadFrees(), 0u);
}

// Coordinates that are no finite numbers never reach the page: the faces that use them are left
// out with a warning.
// The building mass is exported whole or not at all: a box whose transformation scales x by
// 1e306 has faces with vertices that are not finite, and the command fails with a clear text.
TEST_F(BuildingMassTest, AFaceWithAVertexThatIsNotFiniteFailsTheExport) {
    Open(R"({"elements":[{"type":"morph","id":"B","body":{"box":[[0,0,0],[1,1,1]]},
        "transformation":[1e306,0,0,0,0,1,0,0,0,0,1,0]}],"selection":["B"]})");
    rapidjson::Document doc = BuildingMass();
    ASSERT_TRUE(doc.HasMember("success"));
    EXPECT_EQ(doc["success"].GetInt(), 0);
    const std::string error = doc["error"].GetString();
    EXPECT_THAT(error, HasSubstr("faces out of 6 total faces have a vertex that is not a finite number"));
    EXPECT_THAT(ReportTexts(), Contains("[ERROR] MorphCommands: " + error));
    EXPECT_THAT(ReportTexts(), Contains(HasSubstr("[WARNING] MorphCommands: Face 1 has a vertex that is not a finite")));
}

} // namespace
