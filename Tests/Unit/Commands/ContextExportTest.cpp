#include "Commands/ContextCommands.hpp"

#include "ExportTestSupport.hpp"
#include "MeshProperties.hpp"
#include "Model3DDriver.hpp"
#include "ParsedJson.hpp"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using ExportTest::Id;
using ExportTest::MeshOf;
using ExportTest::Open;
using ExportTest::Utf8;
using JSCommands::ContextCommands;
using JSCommands::MeshData;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using ContextExportTest = TavroTest::HostTest;

// The element's meshes, expecting the extraction to succeed.
GS::Array<MeshData> Meshes(const char* name) {
    GS::Array<MeshData> meshes;
    GS::UniString error;
    // A fatal assertion cannot be used in a function that returns a value, so a failed extraction
    // is recorded and the test goes on. Callers that index the result directly count on at least
    // one mesh.
    EXPECT_TRUE(ContextCommands::ExtractModelMeshes(Id(name), meshes, error)) << Utf8(error);
    return meshes;
}

std::string Context() {
    // The command is given no argument and works from the selection. A reply that is not a plain
    // value becomes an empty string, so the caller's comparison fails instead of a null pointer
    // being read.
    GS::Ref<JS::Base> reply = ContextCommands::GetContext(GS::Ref<JS::Base>());
    auto* value = dynamic_cast<JS::Value*>(reply.Get());
    return value == nullptr ? std::string() : Utf8(value->GetString());
}

// A mesh element of one explicit body ("bodies" of the project file), on the first story.
std::string MeshElement(const char* id, const std::string& body) {
    return std::string(R"({"type":"mesh","id":")") + id + R"(","outline":[[0,0],[1,0],[0,1]],"bodies":[)" +
           body + "]}";
}

// The CRC-32 of zlib, bit by bit.
UInt32 BitwiseCrc32(const std::string& bytes) {
    // The register starts with all bits set and is inverted at the end, so empty input gives 0.
    // This slow form needs no table and is written apart from the tested function, so the two can
    // check each other.
    UInt32 crc = 0xFFFFFFFFu;
    // The bytes are taken as unsigned: a negative char would be sign-extended and flip the upper
    // bits of the register too.
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
    }
    return ~crc;
}

TEST_F(ContextExportTest, Crc32IsTheStandardOne) {
    const char* check = "123456789";
    // 0xCBF43926 is the published check value of this CRC for the nine digits.
    EXPECT_EQ(ContextCommands::Crc32(reinterpret_cast<const unsigned char*>(check), 9), 0xCBF43926u);
    EXPECT_EQ(ContextCommands::Crc32(reinterpret_cast<const unsigned char*>(check), 0), 0u);
    const std::string text = R"({"items":[],"name":"custom geometry"})";
    EXPECT_EQ(ContextCommands::Crc32(reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<UInt32>(text.size())),
              BitwiseCrc32(text));
}

TEST_F(ContextExportTest, ATriangleKeepsItsCornersAsZeroBasedIndices) {
    Open(R"({"elements":[)" +
         MeshElement("T", R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"faces":[[0,1,2]]})") + "]}");
    GS::Array<MeshData> meshes = Meshes("T");
    ASSERT_EQ(meshes.GetSize(), 1u);
    // The text is compared exactly, which fixes the key order, the absence of spaces and whole
    // numbers without a decimal point. One metre is written as 1000.
    EXPECT_EQ(Utf8(ContextCommands::MeshToJSON(meshes[0])),
              R"({"vertices":[[0,0,0],[1000,0,0],[0,1000,0]],"faces":[[0,1,2]],"type":"mesh"})");
    // A mesh with nothing in it still writes both arrays, so a reader of the text finds the same
    // keys.
    EXPECT_EQ(Utf8(ContextCommands::MeshToJSON(MeshData())), R"({"vertices":[],"faces":[],"type":"mesh"})");
}

TEST_F(ContextExportTest, VerticesAreTransformedAndMovedByThePlaneOffset) {
    Open(R"({"stories":{"list":[{"level":0},{"level":3}]},"databaseOffset":[100,200],"elements":[
        {"type":"object","id":"O","story":1,"position":[1,2],"angle":1.5707963267948966,"part":"Door"}]})");
    // The local corner (1, 0) turns to (0, 1), moves with the position to (1, 3) and with the
    // offset to (101, 203) metres. Story 1 lies at 3 m, which gives (101000, 203000, 3000) in
    // millimetres.
    GS::Array<MeshData> meshes = Meshes("O");
    ASSERT_EQ(meshes.GetSize(), 1u);
    const MeshData& mesh = meshes[0];
    // The box of 1 x 1 m turned a quarter to the left about its position, 2.1 m high (the part's).
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300, minZ = 1e300, maxZ = -1e300;
    // Set by the loop once a vertex lies on the expected image of that corner. Height is compared
    // exactly, while x and y pass through the rotation and need a tolerance.
    bool corner = false;
    for (const auto& v : mesh.vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
        // The box's local corner (1, 0, 0).
        corner = corner || (std::fabs(v.x - 101000) < 1e-6 && std::fabs(v.y - 203000) < 1e-6 && v.z == 3000);
    }
    EXPECT_NEAR(minX, 100000, 1e-6);
    EXPECT_NEAR(maxX, 101000, 1e-6);
    EXPECT_NEAR(minY, 202000, 1e-6);
    EXPECT_NEAR(maxY, 203000, 1e-6);
    EXPECT_NEAR(minZ, 3000, 1e-6);
    EXPECT_NEAR(maxZ, 5100, 1e-6);
    EXPECT_TRUE(corner);
    MeshProperties::ExpectClosedOutward(mesh, "object");
}

TEST_F(ContextExportTest, DerivedBodiesAreClosedAndOutward) {
    Open(R"({"elements":[
        {"type":"wall","id":"W","begin":[0,0],"end":[3,4],"thickness":0.3},
        {"type":"zone","id":"Z","outline":[[0,0],[4,0],[4,3],[0,3]]},
        {"type":"mesh","id":"M","outline":[[0,0],[4,0],[4,3],[0,3]],"level":1}]})");
    // None of these elements lists a body, so the geometry comes from its outline or axis. The
    // wall runs obliquely, 5 m from (0,0) to (3,4), so its sides are not parallel to the axes.
    for (const char* name : {"W", "Z", "M"}) {
        GS::Array<MeshData> meshes = Meshes(name);
        ASSERT_EQ(meshes.GetSize(), 1u) << name;
        MeshProperties::ExpectClosedOutward(meshes[0], name);
    }
}

// A hole of a face is a hole: the slab's top and bottom keep the outline less the hole, and the
// whole body stays closed.
TEST_F(ContextExportTest, HolesOfAFaceAreCutOutOfIt) {
    Open(R"({"elements":[{"type":"slab","id":"S","outline":[[0,0],[8,0],[8,5],[0,5]],
        "holes":[[[3,2],[5,2],[5,3],[3,3]]],"thickness":0.25}]})");
    GS::Array<MeshData> meshes = Meshes("S");
    ASSERT_EQ(meshes.GetSize(), 1u);
    const MeshData& mesh = meshes[0];
    MeshProperties::ExpectClosedOutward(mesh, "slab");
    // Takes the whole vertex list, so the copied faces keep valid indices. A triangle belongs to
    // the top when its three corners are at height 0; side triangles have a corner at the bottom,
    // 250 mm lower.
    MeshData top;
    top.vertices = mesh.vertices;
    for (const auto& f : mesh.faces)
        if (mesh.vertices[f[0]].z == 0 && mesh.vertices[f[1]].z == 0 && mesh.vertices[f[2]].z == 0)
            top.faces.Push(f);
    // The outline is 8 x 5 = 40 square metres and the hole 2 x 1 = 2. The remaining 38 times the
    // thickness of 0.25 m is the volume of 9.5 cubic metres checked next.
    EXPECT_NEAR(MeshProperties::Area(top), (40.0 - 2.0) * 1e6, 1e-3);
    EXPECT_NEAR(MeshProperties::SignedVolume(mesh), (40.0 - 2.0) * 0.25 * 1e9, 1.0);
}

TEST_F(ContextExportTest, HiddenAndUnreadablePolygonsAreSkipped) {
    Open(R"({"elements":[)" + MeshElement("T", R"({"vertices":[[0,0,0],[1,0,0],[1,1,0],[0,1,0],[2,0,0]],
             "faces":[{"contours":[[0,1,2]],"hidden":true},[0,2,3],[1,4,2]]})") +
         "]}");
    // Three polygons less the hidden one.
    EXPECT_EQ(Meshes("T")[0].faces.GetSize(), 2u);
    // Polygon 3 is the last triangle, [1,4,2], counted from 1 with the hidden one included. Its
    // failure is skipped like the hidden polygon, and the extraction still succeeds.
    HostDriver::Fail3DComponent(API_PgonID, 3, APIERR_GENERAL);
    EXPECT_EQ(Meshes("T")[0].faces.GetSize(), 1u);
}

// A vertex that cannot be read is no point at the origin: the faces that use it are left out,
// and so is the vertex.
TEST_F(ContextExportTest, AnUnreadableVertexDropsItsFaces) {
    Open(R"({"elements":[)" +
         MeshElement(
             "T",
             R"({"vertices":[[1,1,1],[2,1,1],[2,2,1],[1,2,1],[3,1,1]],"faces":[[0,1,2],[0,2,3],[1,4,2]]})") +
         "]}");
    // Host vertex 5 is index 4 in the file, the point (3,1,1), used by the last face alone. The
    // other two triangles form the unit square, hence 1 square metre below.
    HostDriver::Fail3DComponent(API_VertID, 5, APIERR_GENERAL);
    MeshData mesh = Meshes("T")[0];
    EXPECT_EQ(mesh.vertices.GetSize(), 4u);
    EXPECT_EQ(mesh.faces.GetSize(), 2u);
    EXPECT_TRUE(MeshProperties::IndicesInRange(mesh));
    // No vertex of this body lies at the origin, so a point found there would be an unread vertex
    // left at zero.
    for (const auto& v : mesh.vertices)
        EXPECT_FALSE(v.x == 0 && v.y == 0 && v.z == 0);
    EXPECT_NEAR(MeshProperties::Area(mesh), 1e6, 1e-6);
}

// An edge of a contour that cannot be read drops the contour's face instead of leaving out one
// corner (which would give a face of another shape).
TEST_F(ContextExportTest, AnUnreadableEdgeDropsItsFace) {
    Open(R"({"elements":[)" +
         MeshElement("T", R"({"vertices":[[0,0,0],[2,0,0],[2,1,0],[0,1,0],[5,0,0],[6,0,0],[5,1,0]],
             "faces":[[0,1,2,3],[4,5,6]]})") +
         "]}");
    // Edge 2 belongs to the rectangle of 2 square metres. Losing just one corner would leave a
    // triangle of 1 there and 1.5 in total; dropping the face leaves the separate triangle's 0.5.
    HostDriver::Fail3DComponent(API_EdgeID, 2, APIERR_GENERAL);
    MeshData mesh = Meshes("T")[0];
    EXPECT_NEAR(MeshProperties::Area(mesh), 0.5e6, 1e-6);
}

// An index of the host outside its table drops the face that uses it, a triangle as much as a
// larger face, and is never read. Polygon 1 is the triangle (0, 1, 2) over polygon edges 1 to 3
// (edges 1, 2, 3), 0.5 m2; polygon 2 the quadrilateral (1, 4, 3, 2) over polygon edges 4 to 7,
// 3.5 m2.
TEST_F(ContextExportTest, HostIndicesOutsideTheirTablesDropTheirFace) {
    // One altered host component: its kind, its number counted from 1, and the change made to it
    // as the host hands it out.
    struct Case {
        const char* name;
        API_3DTypeID kind;
        Int32 index;
        std::function<void(API_Component3D&)> change;
        double area; // what is left, in square metres
    };
    // The values lie just outside the ranges: the body has 7 polygon edges, 6 edges and 5
    // vertices, and 0 is below the first number. A negative edge number means the edge is walked
    // backwards, so its size must be checked without the sign. The altered edges 1 and 3 are sides
    // of the triangle alone, which is why the quadrilateral's 3.5 survives.
    const Case cases[] = {
        {"polygon edges past the body's", API_PgonID, 1, [](API_Component3D& c) { c.pgon.lpedg = 8; }, 3.5},
        {"polygon edge 0", API_PgonID, 2, [](API_Component3D& c) { c.pgon.fpedg = 0; }, 0.5},
        {"edge past the body's", API_PedgID, 2, [](API_Component3D& c) { c.pedg.pedg = 7; }, 3.5},
        {"reversed edge past the body's", API_PedgID, 2, [](API_Component3D& c) { c.pedg.pedg = -7; }, 3.5},
        {"vertex past the body's", API_EdgeID, 1, [](API_Component3D& c) { c.edge.vert1 = 6; }, 3.5},
        {"vertex 0", API_EdgeID, 3, [](API_Component3D& c) { c.edge.vert1 = 0; }, 3.5},
    };
    for (const Case& c : cases) {
        // Each case starts from a reset host, so that an earlier alteration cannot decide the
        // result of a later one.
        HostDriver::ResetHost();
        Open(R"({"elements":[)" + MeshElement("T", R"({"vertices":[[0,0,0],[1,0,0],[0,1,0],[2,2,0],[3,0,0]],
                 "faces":[[0,1,2],[1,4,3,2]]})") +
             "]}");
        HostDriver::Alter3DComponent(c.kind, c.index, c.change);
        MeshData mesh = Meshes("T")[0];
        // Area alone could look right while a face pointed past the vertex list, so the indices
        // are checked as well.
        EXPECT_TRUE(MeshProperties::IndicesInRange(mesh)) << c.name;
        EXPECT_NEAR(MeshProperties::Area(mesh), c.area * 1e6, 1e-3) << c.name;
        EXPECT_THAT(ReportTexts(), Contains(HasSubstr("[WARNING] ContextCommands: Polygon "))) << c.name;
    }
}

// Coordinates that are no finite numbers never reach the page.
TEST_F(ContextExportTest, NonFiniteVerticesAreLeftOutWithTheirFaces) {
    Open(R"({"elements":[)" +
         MeshElement("T", R"({"vertices":[[0,0,0],[1,0,0],[0,1,0],[1e306,0,0]],"faces":[[0,1,2],[1,3,2]]})") +
         "]}");
    // The last vertex is finite in metres but overflows when multiplied by 1000. The face [1,3,2]
    // goes with it, and the remaining vertices must still match the remaining face.
    MeshData mesh = Meshes("T")[0];
    EXPECT_EQ(mesh.faces.GetSize(), 1u);
    EXPECT_EQ(mesh.vertices.GetSize(), 3u);
    // JSON has no notation for infinity or NaN, so either word in the text would make the document
    // unreadable.
    const std::string text = Utf8(ContextCommands::MeshToJSON(mesh));
    EXPECT_THAT(text, Not(HasSubstr("inf")));
    EXPECT_THAT(text, Not(HasSubstr("nan")));
    // This reader names polygons by the host's numbering from 1: polygon 2 is the second face.
    EXPECT_THAT(ReportTexts(), Contains(HasSubstr("[WARNING] ContextCommands: Polygon 2 has a vertex")));
}

// A vertex left out takes no part in the orientation: a box wound inward is still turned outward.
TEST_F(ContextExportTest, AVertexLeftOutDoesNotStopTheOrientation) {
    Open(R"({"elements":[)" + MeshElement("B", R"({"vertices":[[0,0,0],[1,0,0],[1,1,0],[0,1,0],
             [0,0,1],[1,0,1],[1,1,1],[0,1,1],[1e306,0,0]],
             "faces":[[1,2,3,0],[7,6,5,4],[4,5,1,0],[5,6,2,1],[6,7,3,2],[7,4,0,3]]})") +
         "]}");
    // The ninth vertex belongs to no face, yet a sum or mean over all nine would be infinite and
    // useless for telling inside from outside. It must be gone before the winding is judged.
    MeshData mesh = Meshes("B")[0];
    EXPECT_EQ(mesh.vertices.GetSize(), 8u);
    MeshProperties::ExpectClosedOutward(mesh, "inward box");
}

TEST_F(ContextExportTest, ColoursAreRoundedAndClamped) {
    struct Case {
        const char* color;
        const char* expected;
    };
    // Channels are scaled by 255 and rounded to the nearest: 0.5 gives 127.5 and so 80, 0.00196
    // gives 0.4998 and so 00, 0.002 gives 0.51 and so 01. Values outside 0 to 1 end at 00 or ff.
    // The 1e300 cases need the limit applied before the conversion to an integer, which could not
    // hold them.
    const Case cases[] = {
        {"[1.0,0.5,0.0]", "#ff8000"},     {"[0.2,0.4,0.8]", "#3366cc"},
        {"[1.5,-0.25,0.999]", "#ff00ff"}, {"[0.00196,0.002,1e300]", "#0001ff"},
        {"[-1e300,0.0,0.0]", "#000000"},
    };
    for (const Case& c : cases) {
        Open(
            std::string(R"({"elements":[{"type":"morph","id":"M","body":{"box":[[0,0,0],[1,1,1]],"color":)") +
            c.color + "}}]}");
        EXPECT_EQ(Utf8(ContextCommands::GetElementColorHex(Id("M"))), c.expected) << c.color;
    }
    Open(R"({"elements":[{"type":"morph","id":"M","body":{"box":[[0,0,0],[1,1,1]]}},
        {"type":"line","id":"L","begin":[0,0],"end":[1,0]}]})");
    // The fallback is written in capitals, while computed colours use small letters; the
    // comparison is exact in both cases. A missing material and a missing 3D body give the same
    // fallback.
    EXPECT_EQ(Utf8(ContextCommands::GetElementColorHex(Id("M"))), "#AAAAAA") << "no material";
    EXPECT_EQ(Utf8(ContextCommands::GetElementColorHex(Id("L"))), "#AAAAAA") << "no 3D";
}

TEST_F(ContextExportTest, AnswersWhenNothingCanBeExported) {
    Open(R"({"elements":[{"type":"wall","id":"W","begin":[0,0],"end":[3,0],"thickness":0.3},
        {"type":"line","id":"L","begin":[0,0],"end":[1,0]}]})");
    EXPECT_EQ(
        Context(),
        R"({"success":false,"error":"No elements selected. Please select Morphs, Slabs, Zones, Meshes, or Objects."})");
    // Both elements exist, but neither is a kind the context exports. The wall does have a body
    // that ExtractModelMeshes can read, as the test of derived bodies shows; the command still
    // leaves it out. The reply differs from that for an empty selection.
    HostDriver::SetSelection({Id("W"), Id("L")});
    EXPECT_EQ(Context(),
              R"({"success":false,"error":"Failed to extract mesh data from any selected element."})");
}

using TavroTest::ParsedJson;

// The "value" text exactly as written in the document.
std::string ValueText(const std::string& document) {
    const std::string head = R"({"version":1,"type":"context","value":)";
    // Searches from the end, because the hash follows the value. A document framed differently
    // gives an empty string, whose CRC of 0 then fails the comparison with the reply's hash.
    const std::string::size_type hash = document.rfind(R"(,"hash":")");
    if (document.compare(0, head.size(), head) != 0 || hash == std::string::npos)
        return {};
    return document.substr(head.size(), hash - head.size());
}

TEST_F(ContextExportTest, OneSlabIsOneMeshOfTheTopGroupWithItsHash) {
    Open(R"({"elements":[{"type":"slab","id":"S","outline":[[0,0],[4,0],[4,3],[0,3]]}],"selection":["S"]})");
    const std::string document = Context();
    rapidjson::Document doc = ParsedJson(document);
    ASSERT_TRUE(doc.IsObject());
    const rapidjson::Value& value = doc["value"];
    EXPECT_STREQ(value["name"].GetString(), "custom geometry");
    EXPECT_STREQ(value["color"].GetString(), "#AAAAAA");
    EXPECT_TRUE(value["blockDefinitions"].IsObject());
    EXPECT_TRUE(value["blockInstances"].IsArray());
    ASSERT_EQ(value["items"].Size(), 1u);
    EXPECT_STREQ(value["items"][0]["type"].GetString(), "mesh");
    MeshProperties::ExpectClosedOutward(MeshOf(value["items"][0]), "slab");
    // Eight hexadecimal digits and the terminating null. The format pads with zeros, so a small
    // CRC keeps its eight digits.
    char hash[9];
    // The hash covers the bytes as written, so it is taken from the raw text; writing the parsed
    // value out again could change the number format or spacing.
    std::snprintf(hash, sizeof hash, "%08x", BitwiseCrc32(ValueText(document)));
    EXPECT_STREQ(doc["hash"].GetString(), hash);
    EXPECT_THAT(ReportTexts(),
                Contains(std::string("[INFO] ContextCommands: Context JSON generated: 1 elements "
                                     "extracted, hash=") +
                         hash));
}

TEST_F(ContextExportTest, EveryBodyOfAnElementIsAMeshOfItsOwn) {
    const std::string box = R"({"box":[[0,0,0],[1,1,1]]})";
    Open(R"({"elements":[{"type":"mesh","id":"M","outline":[[0,0],[1,0],[0,1]],"bodies":[)" + box + "," +
         box + "," + box + R"(]}],"selection":["M"]})");
    rapidjson::Document doc = ParsedJson(Context());
    EXPECT_EQ(doc["value"]["items"].Size(), 3u);
    // The count in the report is of meshes, not of selected elements: one element with three
    // bodies counts as 3.
    EXPECT_THAT(ReportTexts(), Contains(HasSubstr("Context JSON generated: 3 elements extracted")));
}

TEST_F(ContextExportTest, ObjectsAreNumberedBySuccess) {
    Open(R"({"elements":[{"type":"object","id":"O1","position":[0,0],"part":"Door"},
        {"type":"object","id":"O2","position":[3,0],"part":"Door"}],"selection":["O1","O2"]})");
    // O1 comes first in the selection and fails, so O2 becomes object1: a number is used up on
    // success alone. The failure is reported as a warning, and the command still answers.
    HostDriver::FailCallsFor("ACAPI_ModelAccess_Get3DInfo", "O1", APIERR_GENERAL);
    rapidjson::Document doc = ParsedJson(Context());
    const rapidjson::Value& objects = doc["value"]["items"][0];
    EXPECT_STREQ(objects["name"].GetString(), "objects");
    ASSERT_EQ(objects["items"].Size(), 1u);
    EXPECT_STREQ(objects["items"][0]["name"].GetString(), "object1");
    EXPECT_STREQ(objects["items"][0]["color"].GetString(), "#b3804d");
    // Block definitions belong to the outermost group; nested groups go without the key.
    EXPECT_FALSE(objects.HasMember("blockDefinitions"));
    EXPECT_THAT(ReportTexts(),
                Contains(HasSubstr(
                    "[WARNING] ContextCommands: Object mesh extraction failed: Failed to get 3D info: ")));
}

// Groups are numbered in the order the selection first reaches them, each with the members the
// host lists, selected or not, coloured by its first member that was exported.
TEST_F(ContextExportTest, GroupsFollowTheSelectionsOrder) {
    std::string elements;
    const char* colors[] = {"[1,0,0]", "[0,1,0]", "[0,0,1]", "[1,1,0]", "[0,1,1]"};
    for (int g = 0; g < 5; ++g)
        for (int m = 0; m < 2; ++m)
            elements += std::string(elements.empty() ? "" : ",") + R"({"type":"morph","id":"G)" +
                        std::to_string(g) + "M" + std::to_string(m) +
                        R"(","body":{"box":[[0,0,0],[1,1,1]],"color":)" + colors[g] + "}}";
    Open(R"({"elements":[)" + elements +
         R"(],"groups":[["G0M0","G0M1"],["G1M0","G1M1"],["G2M0","G2M1"],["G3M0","G3M1"],["G4M0","G4M1"]],
         "selection":["G3M1","G1M0","G3M0","G4M0","G0M1","G2M0"]})");
    rapidjson::Document doc = ParsedJson(Context());
    const rapidjson::Value& groups = doc["value"]["items"][0];
    EXPECT_STREQ(groups["name"].GetString(), "groups");
    // The selection first reaches the groups in the order G3, G1, G4, G0, G2, so these are
    // colors[3], [1], [4], [0] and [2]. G3M0 comes third but adds no second entry for its group.
    const char* expected[] = {"#ffff00", "#00ff00", "#00ffff", "#ff0000", "#0000ff"};
    ASSERT_EQ(groups["items"].Size(), 5u);
    for (rapidjson::SizeType i = 0; i < 5; ++i) {
        const rapidjson::Value& group = groups["items"][i];
        EXPECT_EQ(group["name"].GetString(), "group" + std::to_string(i + 1));
        EXPECT_STREQ(group["color"].GetString(), expected[i]) << i;
        EXPECT_EQ(group["items"].Size(), 2u) << "both members";
    }
    // Six morphs are selected, but the five groups bring in both members each, giving 10.
    EXPECT_THAT(ReportTexts(), Contains(HasSubstr("Context JSON generated: 10 elements extracted")));
}

// The whole document to the letter: direct meshes first, then the objects, then the groups,
// whatever the selection's order; the hash is the CRC-32 of the value text.
TEST_F(ContextExportTest, TheDocumentIsCompactWithItsItemsInOrder) {
    Open(R"({"elements":[)" +
         MeshElement("T", R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"faces":[[0,1,2]]})") + R"(,
        {"type":"object","id":"O","position":[5,0],"part":"Door"},
        {"type":"morph","id":"G1","body":{"box":[[0,0,0],[1,1,1]],"color":[1,0,0]}},
        {"type":"morph","id":"G2","body":{"box":[[2,0,0],[3,1,1]],"color":[0,1,0]}}],
        "groups":[["G2","G1"]],"selection":["G1","O","T"]})");
    // Morphs go through their own reader, as in the command, while the object uses the model
    // reader. The expected text is built from these same functions, so this test fixes order and
    // framing and leaves the geometry to the others. Anything but exactly one mesh gives an empty
    // string and a mismatch.
    auto morphText = [](const char* name) {
        GS::Array<MeshData> meshes;
        GS::UniString error;
        EXPECT_TRUE(ContextCommands::ExtractMorphMesh(Id(name), meshes, error)) << name;
        return meshes.GetSize() == 1 ? Utf8(ContextCommands::MeshToJSON(meshes[0])) : std::string();
    };
    const std::string objectText = Utf8(ContextCommands::MeshToJSON(Meshes("O")[0]));
    // The selection is G1, O, T, yet T comes first and the groups last. Inside the group the
    // host's member order counts: G2 leads and gives its green, although G1 alone was selected.
    const std::string value =
        R"({"items":[{"vertices":[[0,0,0],[1000,0,0],[0,1000,0]],"faces":[[0,1,2]],"type":"mesh"},)"
        R"({"items":[{"items":[)" +
        objectText +
        R"(],"name":"object1","color":"#b3804d","blockInstances":[],"type":"group"}],)"
        R"("name":"objects","color":"#AAAAAA","blockInstances":[],"type":"group"},)"
        R"({"items":[{"items":[)" +
        morphText("G2") + "," + morphText("G1") +
        R"(],"name":"group1","color":"#00ff00","blockInstances":[],"type":"group"}],)"
        R"("name":"groups","color":"#AAAAAA","blockInstances":[],"type":"group"}],)"
        R"("name":"custom geometry","color":"#AAAAAA","blockDefinitions":{},"blockInstances":[],"type":"group"})";
    char hash[9];
    std::snprintf(hash, sizeof hash, "%08x", BitwiseCrc32(value));
    EXPECT_EQ(Context(),
              R"({"version":1,"type":"context","value":)" + value + R"(,"hash":")" + hash + R"("})");
    EXPECT_THAT(
        ReportTexts(),
        Contains(std::string("[INFO] ContextCommands: Context JSON generated: 4 elements extracted, hash=") +
                 hash));
}

// The meshes of the context document's top-level items, in order.
std::vector<MeshData> ContextMeshes() {
    std::vector<MeshData> meshes;
    const std::string text = Context();
    rapidjson::Document doc = TavroTest::ParsedJson(text);
    if (!doc.IsObject() || !doc.HasMember("value"))
        return meshes;
    for (const auto& item : doc["value"]["items"].GetArray())
        if (std::string(item["type"].GetString()) == "mesh")
            meshes.push_back(ExportTest::MeshOf(item));
    return meshes;
}

// A morph whose body is wound inward comes out wound outward.
TEST_F(ContextExportTest, AnInwardMorphIsTurnedOutward) {
    Open(R"({"elements":[{"type":"morph","id":"M","body":{"vertices":[[0,0,0],[1,0,0],[1,1,0],[0,1,0],
             [0,0,1],[1,0,1],[1,1,1],[0,1,1]],
             "faces":[[1,2,3,0],[7,6,5,4],[4,5,1,0],[5,6,2,1],[6,7,3,2],[7,4,0,3]]}}],"selection":["M"]})");
    const std::vector<MeshData> meshes = ContextMeshes();
    ASSERT_EQ(meshes.size(), 1u);
    MeshProperties::ExpectClosedOutward(meshes[0], "inward morph");
}

// With a plane offset, a morph and a slab at one plan place come out at one place: every mesh of
// the document is moved by the offset.
TEST_F(ContextExportTest, AMorphAndASlabAtOnePlaceComeOutAtOnePlace) {
    Open(R"({"databaseOffset":[100,0],"elements":[
        {"type":"morph","id":"M","body":{"box":[[0,0,0],[1,1,1]]}},
        {"type":"slab","id":"S","outline":[[0,0],[1,0],[1,1],[0,1]],"thickness":1}],"selection":["M","S"]})");
    const std::vector<MeshData> meshes = ContextMeshes();
    ASSERT_EQ(meshes.size(), 2u);
    for (const MeshData& mesh : meshes) {
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (const auto& v : mesh.vertices) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        EXPECT_NEAR(minX, 100000, 1e-6);
        EXPECT_NEAR(maxX, 101000, 1e-6);
        EXPECT_NEAR(minY, 0, 1e-6);
        EXPECT_NEAR(maxY, 1000, 1e-6);
    }
}

TEST_F(ContextExportTest, AGroupWhoseMembersAllFailGivesTheFailureReply) {
    Open(R"({"elements":[{"type":"object","id":"O1","position":[0,0],"part":"Door"},
        {"type":"wall","id":"W","begin":[0,0],"end":[3,0],"thickness":0.3}],
        "groups":[["O1","W"]],"selection":["O1"]})");
    // With the object's 3D call failing and the wall giving no mesh, the group ends up empty and
    // is not written. Nothing else is selected, so the reply is the same as for a selection
    // without usable elements.
    HostDriver::FailCallsFor("ACAPI_ModelAccess_Get3DInfo", "O1", APIERR_GENERAL);
    EXPECT_EQ(Context(),
              R"({"success":false,"error":"Failed to extract mesh data from any selected element."})");
    EXPECT_THAT(ReportTexts(),
                Contains(HasSubstr("Group member mesh extraction failed: Failed to get 3D info:")));
}

// A group whose members all fail keeps its number and is written empty and grey; the group after
// it is numbered on.
TEST_F(ContextExportTest, AGroupWhoseMembersAllFailKeepsItsNumber) {
    Open(R"({"elements":[{"type":"object","id":"O1","position":[0,0],"part":"Door"},
        {"type":"morph","id":"M","body":{"box":[[0,0,0],[1,1,1]],"color":[0,1,0]}}],
        "groups":[["O1"],["M"]],"selection":["O1","M"]})");
    HostDriver::FailCallsFor("ACAPI_ModelAccess_Get3DInfo", "O1", APIERR_GENERAL);
    rapidjson::Document doc = ParsedJson(Context());
    ASSERT_TRUE(doc.IsObject());
    const rapidjson::Value& groups = doc["value"]["items"][0];
    EXPECT_STREQ(groups["name"].GetString(), "groups");
    ASSERT_EQ(groups["items"].Size(), 2u);
    const rapidjson::Value& failed = groups["items"][0];
    EXPECT_STREQ(failed["name"].GetString(), "group1");
    EXPECT_STREQ(failed["color"].GetString(), "#AAAAAA");
    EXPECT_EQ(failed["items"].Size(), 0u);
    const rapidjson::Value& exported = groups["items"][1];
    EXPECT_STREQ(exported["name"].GetString(), "group2");
    EXPECT_STREQ(exported["color"].GetString(), "#00ff00");
    EXPECT_EQ(exported["items"].Size(), 1u);
    EXPECT_THAT(ReportTexts(), Contains(HasSubstr("Context JSON generated: 1 elements extracted")));
}

} // namespace
