#include "HostTest.hpp"
#include "Model3DDriver.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"
#include "ProjectText.hpp"

#include <map>
#include <utility>

namespace {

using Model3DTest = TavroTest::HostTest;
using ::testing::ElementsAre;

// The elements give five bodies in list order: the wall 1, the mesh 2 and 3, the morph 4, the slab
// 5, and the line none. The tests rely on these numbers, so an element with a body that is added
// anywhere but at the end shifts them.
const char* const kModel = R"({
  "stories": {"list": [{"level": 0}, {"level": 3}]},
  "databaseOffset": [10, -20],
  "elements": [
    {"type": "wall", "id": "W1", "begin": [0, 0], "end": [4, 0], "thickness": 0.2},
    {"type": "line", "id": "L1", "begin": [0, 0], "end": [1, 0]},
    {"type": "mesh", "id": "X1", "story": 1, "outline": [[0, 0], [4, 0], [4, 4]], "level": 0.5, "bodies": [
      {"vertices": [[0, 0, 0], [4, 0, 0], [4, 4, 0], [0, 4, 0], [1, 1, 0], [1, 3, 0], [3, 3, 0]],
       "faces": [{"contours": [[0, 1, 2, 3], [4, 5, 6]]}, {"contours": [[0, 1, 2]], "hidden": true}], "color": [1, 0.5, 0]},
      {"box": [[0, 0, 0], [1, 1, 1]]}]},
    {"type": "morph", "id": "M1", "body": {"box": [[0, 0, 0], [1, 2, 3]], "color": [0.1, 0.2, 0.3]},
     "transformation": [1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 0.5]},
    {"type": "slab", "id": "S1", "outline": [[0, 0], [4, 0], [4, 5], [0, 5]], "holes": [[[1, 1], [2, 1], [2, 2]]]}
  ],
  "groups": [["M1", "S1", "W1"], ["X1"]]
})";

void OpenModel(const char* text = kModel) {
    TavroTest::OpenTextOrFail(text);
}

API_ElemInfo3D Info(const char* name, GSErrCode* code = nullptr) {
    API_Elem_Head head {};
    head.guid = HostDriver::ElementId(name);
    API_ElemInfo3D info = {};
    GSErrCode err = ACAPI_ModelAccess_Get3DInfo(head, &info);
    if (code != nullptr)
        *code = err;
    else
        EXPECT_EQ(err, NoError) << name;
    return info;
}

API_Component3D Component(API_3DTypeID kind, Int32 index, GSErrCode expected = NoError) {
    API_Component3D component {};
    component.header.typeID = kind;
    component.header.index = index;
    EXPECT_EQ(ACAPI_ModelAccess_GetComponent(&component), expected) << kind << " " << index;
    return component;
}

// The polygons of body b as contours of 1-based vertex indices.
std::vector<std::vector<std::vector<Int32>>> Polygons(Int32 b) {
    // Besides giving the polygon count, this read selects body b; without it the indices below
    // would refer to the body read before.
    API_BodyType body = Component(API_BodyID, b).body;
    std::vector<std::vector<std::vector<Int32>>> polygons;
    for (Int32 k = 1; k <= body.nPgon; ++k) {
        API_PgonType pgon = Component(API_PgonID, k).pgon;
        // Starts with one empty contour, so a polygon without a separator gives exactly one.
        std::vector<std::vector<Int32>> contours(1);
        for (Int32 e = pgon.fpedg; e <= pgon.lpedg; ++e) {
            Int32 r = Component(API_PedgID, e).pedg.pedg;
            // A 0 in the edge list separates contours: four edges, a 0 and three edges become a
            // contour of 4 vertices and one of 3.
            if (r == 0) {
                contours.emplace_back();
                continue;
            }
            // The sign gives the direction: a negative entry walks the edge backwards, so it
            // starts at vert2. Recording only the start of each edge is enough, because the next
            // edge starts where this one ends.
            API_EdgeType edge = Component(API_EdgeID, r > 0 ? r : -r).edge;
            contours.back().push_back(r > 0 ? edge.vert1 : edge.vert2);
        }
        polygons.push_back(contours);
    }
    return polygons;
}

TEST_F(Model3DTest, BodiesAreNumberedOverTheElementsInCreationOrder) {
    OpenModel();
    API_ElemInfo3D wall = Info("W1");
    EXPECT_EQ(wall.fbody, 1);
    EXPECT_EQ(wall.lbody, 1);
    API_ElemInfo3D mesh = Info("X1");
    EXPECT_EQ(mesh.fbody, 2);
    EXPECT_EQ(mesh.lbody, 3);
    EXPECT_EQ(Info("M1").fbody, 4);
    EXPECT_EQ(Info("S1").fbody, 5);
    GSErrCode code = NoError;
    Info("L1", &code);
    EXPECT_EQ(code, APIERR_BADID) << "a line has no body";
    API_Elem_Head unknown {};
    unknown.guid = APIGuidFromString("{00000000-0000-0000-0000-0000000000FF}");
    API_ElemInfo3D info = {};
    EXPECT_EQ(ACAPI_ModelAccess_Get3DInfo(unknown, &info), APIERR_BADID);
}

TEST_F(Model3DTest, NoBodyAndARemovedBodyAnswerTheHostsCodes) {
    OpenModel(R"({"elements": [
      {"type": "line", "id": "L1", "begin": [0, 0], "end": [1, 0]},
      {"type": "wall", "id": "W1", "begin": [0, 0], "end": [4, 0], "thickness": 0.2},
      {"type": "door", "id": "D1", "owner": "W1", "position": 1.5, "width": 0.9, "height": 2.1},
      {"type": "slab", "id": "S1", "outline": [[0, 0], [4, 0], [4, 5], [0, 5]]}]})");
    const std::pair<const char*, GSErrCode> cases[] = {
        {"L1", APIERR_BADID},   // no 3D representation
        {"D1", APIERR_GENERAL}, // not in the 3D database: the stand-in gives doors no body
        {"S1", NoError},
    };
    for (const auto& [name, expected] : cases) {
        GSErrCode code = NoError;
        Info(name, &code);
        EXPECT_EQ(code, expected) << name;
    }

    ASSERT_EQ(Component(API_BodyID, 2).body.nPgon, 6); // the slab's
    ASSERT_EQ(ACAPI_CallUndoableCommand("Delete", [] {
                  return ACAPI_Element_Delete(GS::Array<API_Guid>{HostDriver::ElementId("S1")});
              }),
              NoError);
    Component(API_PgonID, 1, APIERR_DELETED);
    Component(API_VertID, 1, APIERR_DELETED);
}

TEST_F(Model3DTest, ExplicitBodiesKeepTheirHolesHiddenPolygonsColoursAndPlace) {
    OpenModel();
    API_BodyType body = Component(API_BodyID, 2).body;
    EXPECT_EQ(body.nVert, 7);
    EXPECT_EQ(body.nPgon, 2);
    // The matrix is three rows of four, so entry 11 is the shift in z. Story 1 lies at 3.0, and
    // the mesh's own level of 0.5 is not added to its explicit bodies.
    EXPECT_EQ(body.tranmat.tmx[11], 3.0) << "the mesh's story";
    EXPECT_EQ(body.iumat, 2);
    API_UmatType material = Component(API_UmatID, body.iumat).umat;
    EXPECT_EQ(material.mater.surfaceRGB.f_green, 0.5);
    // The model marks the second face as hidden, which shows as the lowest bit of the status.
    EXPECT_EQ(Component(API_PgonID, 2).pgon.status & 1, 1);
    EXPECT_EQ(Component(API_PgonID, 1).pgon.status, 0);
    auto polygons = Polygons(2);
    using Contours = std::vector<std::vector<Int32>>;
    EXPECT_EQ(polygons[0], (Contours{{1, 2, 3, 4}, {5, 6, 7}}));
    // Vertex 7 is entry 6 of the JSON list, [3, 3, 0]. Body 2 is still the current one after
    // Polygons(2).
    API_VertType vertex = Component(API_VertID, 7).vert;
    EXPECT_EQ(vertex.x, 3.0);
    EXPECT_EQ(vertex.y, 3.0);
    // A body without a colour has no material; the morph's body is placed by its transformation.
    EXPECT_EQ(Component(API_BodyID, 3).body.iumat, 0);
    // The model gives two colours, the mesh's and the morph's, so material 2 is the last.
    Component(API_UmatID, 3, APIERR_BADINDEX);
    API_BodyType morph = Component(API_BodyID, 4).body;
    EXPECT_EQ(morph.tranmat.tmx[3], 5.0);
    // A box has 6 faces and 8 vertices, so vertex 9 below is the first one out of range.
    EXPECT_EQ(morph.nPgon, 6);
    // Indices outside the current body's tables are refused.
    Component(API_VertID, 9, APIERR_BADINDEX);
    Component(API_PedgID, 0, APIERR_BADINDEX);
    Component(API_BodyID, 6, APIERR_BADINDEX);
}

// Each derived prism is closed: every directed edge of its polygons once, its reverse once.
TEST_F(Model3DTest, DerivedBodiesAreClosedPrisms) {
    OpenModel();
    for (Int32 b : {1, 5}) {
        // Counts each directed edge. The index after the last corner wraps round to 0, so the
        // closing side of a contour is counted too.
        std::map<std::pair<Int32, Int32>, int> edges;
        for (const auto& polygon : Polygons(b))
            for (const auto& contour : polygon)
                for (std::size_t i = 0; i < contour.size(); ++i)
                    ++edges[{contour[i], contour[(i + 1) % contour.size()]}];
        for (const auto& [edge, count] : edges) {
            // A count of 2 would mean two faces wound the same way along one edge; a missing
            // reverse would mean an open side.
            EXPECT_EQ(count, 1) << b;
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << b;
        }
    }
    EXPECT_EQ(Polygons(5).back().size(), 2u) << "the slab's top has its hole";
}

TEST_F(Model3DTest, ComponentsFailByKindAndIndex) {
    OpenModel();
    // The fault is set for a kind and an index, not for a body, and its first hit does not use it
    // up. Vertex 1 and polygon 2 are still served.
    HostDriver::Fail3DComponent(API_VertID, 2, APIERR_GENERAL);
    Component(API_BodyID, 1);
    Component(API_VertID, 1);
    Component(API_VertID, 2, APIERR_GENERAL);
    Component(API_BodyID, 4);
    Component(API_VertID, 2, APIERR_GENERAL); // in every body
    Component(API_PgonID, 2);
}

TEST_F(Model3DTest, GroupsListTheirMembersInTheirOrder) {
    OpenModel();
    API_Guid group = APINULLGuid;
    ASSERT_EQ(GetElementGroup(HostDriver::ElementId("S1"), &group), NoError);
    EXPECT_NE(group, APINULLGuid);
    API_Guid same = APINULLGuid;
    GetElementGroup(HostDriver::ElementId("W1"), &same);
    EXPECT_EQ(same, group);
    // The group has a guid of its own and does not borrow that of its first member.
    EXPECT_FALSE(HostDriver::ElementName(group) == "M1");
    GS::Array<API_Guid> members;
    ASSERT_EQ(GetGroupedElements(group, &members), NoError);
    EXPECT_THAT(
        std::vector<API_Guid>(members.begin(), members.end()),
        ElementsAre(HostDriver::ElementId("M1"), HostDriver::ElementId("S1"), HostDriver::ElementId("W1")));
    // Starts as a real guid, so the null below can only come from the call. Having no group is no
    // error.
    API_Guid none = HostDriver::ElementId("W1");
    ASSERT_EQ(GetElementGroup(HostDriver::ElementId("L1"), &none), NoError);
    EXPECT_EQ(none, APINULLGuid);
    EXPECT_EQ(GetGroupedElements(HostDriver::ElementId("L1"), &members), APIERR_BADID);
}

TEST_F(Model3DTest, TheProjectFileKeepsTheBodiesAndTheOffset) {
    OpenModel();
    API_Coord offset = {};
    ASSERT_EQ(ACAPI_ProjectSetting_GetOffset(&offset), NoError);
    EXPECT_EQ(offset.x, 10.0);
    EXPECT_EQ(offset.y, -20.0);
    const std::string dump = HostDriver::DumpProject();
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(dump, "", &error)) << error;
    EXPECT_EQ(HostDriver::DumpProject(), dump);
    EXPECT_EQ(Component(API_BodyID, Info("X1").fbody).body.nPgon, 2);

    HostDriver::NewProject();
    ACAPI_ProjectSetting_GetOffset(&offset);
    EXPECT_EQ(offset.x, 0.0);
    EXPECT_FALSE(HostDriver::OpenProjectText(
        R"({"elements":[{"type":"morph","body":{"vertices":[[0,0,0],[1,0,0],[0,1,0]],"faces":[{"contours":[[0,1]]}]}}]})",
        "", &error));
    EXPECT_NE(error.find("a contour has 3 corners at least"), std::string::npos) << error;
}

} // namespace
