#include "Commands/MorphCommands.hpp"

#include "HostTest.hpp"
#include "MeshProperties.hpp"

#include <cmath>

namespace {

using JSCommands::MeshData;
using JSCommands::MorphCommands;
using JSCommands::Vertex3D;
using ::testing::Contains;
using ::testing::HasSubstr;

using MeshFacesTest = TavroTest::HostTest;

GS::Array<int> Face(std::initializer_list<int> indices) {
    GS::Array<int> face;
    for (int i : indices)
        face.Push(i);
    return face;
}

MeshData WithVertices(std::initializer_list<Vertex3D> vertices) {
    MeshData mesh;
    for (const Vertex3D& v : vertices)
        mesh.vertices.Push(v);
    return mesh;
}

// The face's own normal by its first corner's turn (for a convex test face).
void ExpectWoundLike(const MeshData& mesh, double nx, double ny, double nz) {
    // Only the sign of the dot product counts, so the expected normal needs no unit length. The
    // comparison is strict: a triangle without area gives 0 and fails. An empty mesh passes, so
    // callers check the face count or the area as well.
    for (const auto& f : mesh.faces) {
        double x, y, z;
        MeshProperties::Cross(mesh.vertices[static_cast<UIndex>(f[0])],
                              mesh.vertices[static_cast<UIndex>(f[1])],
                              mesh.vertices[static_cast<UIndex>(f[2])], x, y, z);
        EXPECT_GT(x * nx + y * ny + z * nz, 0.0);
    }
}

// A closed prism over a plan polygon (counter-clockwise), wound outward, as polygon faces.
struct Prism {
    MeshData mesh;
    GS::Array<GS::Array<int>> polygons;
};
Prism PrismOver(const std::vector<std::pair<double, double>>& plan, double height) {
    Prism prism;
    const int n = static_cast<int>(plan.size());
    // The bottom ring takes indices 0 to n - 1 and the top ring n to 2n - 1, so n + i stands right
    // above corner i. The polygons below rely on this order.
    for (double z : {0.0, height})
        for (const auto& [x, y] : plan)
            prism.mesh.vertices.Push({x, y, z});
    GS::Array<int> bottom, top;
    // The plan runs counter-clockwise seen from above, so the bottom lists it backwards to make
    // its normal point down, out of the solid.
    for (int i = n - 1; i >= 0; --i)
        bottom.Push(i);
    for (int i = 0; i < n; ++i)
        top.Push(n + i);
    prism.polygons.Push(bottom);
    prism.polygons.Push(top);
    for (int i = 0; i < n; ++i) {
        // The modulo closes the ring: with n = 4 and i = 3, j is 0 and the side is 3, 0, 4, 7.
        // Starting along the bottom edge and then going up keeps the side's normal outward.
        int j = (i + 1) % n;
        prism.polygons.Push(Face({i, j, n + j, n + i}));
    }
    return prism;
}

// The prism is taken by value because TriangulateFace appends its triangles to the mesh it reads
// the corners from. The polygons stay in their own array, so the returned mesh.faces holds
// triangles only.
MeshData Triangulated(Prism prism) {
    for (UIndex p = 0; p < prism.polygons.GetSize(); ++p)
        EXPECT_TRUE(MorphCommands::TriangulateFace(prism.polygons[p], prism.mesh, p, "Test"));
    return prism.mesh;
}

// Exchanging two corners reverses a triangle without moving it: 0, 1, 2 becomes 0, 2, 1. Each face
// must have at least three corners.
void TurnInward(MeshData& mesh) {
    for (auto& face : mesh.faces)
        std::swap(face[1], face[2]);
}

TEST_F(MeshFacesTest, NewellNormalNeedsThreeCornersOfTheMeshAndAnArea) {
    MeshData mesh = WithVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    double nx, ny, nz;
    EXPECT_TRUE(MorphCommands::ComputeNewellNormal(Face({0, 1, 2}), mesh, nx, ny, nz));
    EXPECT_DOUBLE_EQ(nz, 1.0);
    // Three refusals with different causes follow: too few corners, corners in one line (0, 1 and
    // 3 all have y = 0), and indices just outside the valid range 0 to 3 at either end.
    EXPECT_FALSE(MorphCommands::ComputeNewellNormal(Face({0, 1}), mesh, nx, ny, nz));
    EXPECT_FALSE(MorphCommands::ComputeNewellNormal(Face({0, 1, 3}), mesh, nx, ny, nz)) << "collinear";
    // A corner that is no vertex of the mesh is never read.
    EXPECT_FALSE(MorphCommands::ComputeNewellNormal(Face({0, 1, 4}), mesh, nx, ny, nz));
    EXPECT_FALSE(MorphCommands::ComputeNewellNormal(Face({-1, 1, 2}), mesh, nx, ny, nz));
}

// The projection follows the normal's dominant axis; ties never choose (x, y) and an x-y tie
// chooses (y, z): a face is only triangulated when its projection keeps its area.
TEST_F(MeshFacesTest, EverySquareFaceIsTriangulatedWoundLikeItsNormal) {
    struct Case {
        const char* name;
        Vertex3D u, v; // the square's sides
    };
    // With s in two components a side keeps length 1 and the normal gets two components of equal
    // size: the x-y tie gives (-s, -s, 0). The last case has no axis near zero, its normal being
    // proportional to (0.6, 0.6, 0.53), so any projection keeps some area.
    const double s = std::sqrt(0.5);
    const Case cases[] = {
        {"horizontal, normal z", {1, 0, 0}, {0, 1, 0}},
        {"vertical in y = 0, normal -y", {1, 0, 0}, {0, 0, 1}},
        {"vertical in x = 0, normal x", {0, 1, 0}, {0, 0, 1}},
        {"x-y tie", {s, -s, 0}, {0, 0, 1}},
        {"y-z tie", {1, 0, 0}, {0, s, -s}},
        {"x-z tie", {0, 1, 0}, {s, 0, -s}},
        {"normal (0.6, 0.6, 0.53)", {0.53, 0, -0.6}, {-0.6 * 0.6, 0.6 * 0.6 + 0.53 * 0.53, -0.6 * 0.53}},
    };
    for (const Case& c : cases) {
        // The corners run 0, u, u + v, v, which makes the face's normal point along u x v. That is
        // where the directions in the case names come from.
        MeshData mesh = WithVertices({{0, 0, 0},
                                      {c.u.x, c.u.y, c.u.z},
                                      {c.u.x + c.v.x, c.u.y + c.v.y, c.u.z + c.v.z},
                                      {c.v.x, c.v.y, c.v.z}});
        double nx, ny, nz;
        ASSERT_TRUE(MorphCommands::ComputeNewellNormal(Face({0, 1, 2, 3}), mesh, nx, ny, nz)) << c.name;
        ASSERT_TRUE(MorphCommands::TriangulateFace(Face({0, 1, 2, 3}), mesh, 0, "Test")) << c.name;
        EXPECT_EQ(mesh.faces.GetSize(), 2u) << c.name;
        EXPECT_TRUE(MeshProperties::IndicesInRange(mesh)) << c.name;
        // The normal was computed before triangulation, from the polygon itself, so this compares
        // the triangles with the face they replace.
        ExpectWoundLike(mesh, nx, ny, nz);
        // The two sides of each case are perpendicular, so the area is simply the product of their
        // lengths. Overlapping or missing triangles would change the sum.
        double ul = std::sqrt(c.u.x * c.u.x + c.u.y * c.u.y + c.u.z * c.u.z);
        double vl = std::sqrt(c.v.x * c.v.x + c.v.y * c.v.y + c.v.z * c.v.z);
        EXPECT_NEAR(MeshProperties::Area(mesh), ul * vl, 1e-9) << c.name;
    }
}

TEST_F(MeshFacesTest, AConcaveFaceAndAFaceWithAHoleKeepTheirArea) {
    // The L is a 6 x 2 strip plus a 2 x 3 strip, 12 + 6 = 18. Its inward corner is vertex 3 at (2,
    // 2); a fan that ignored it would cover ground outside the L. Six corners give 6 - 2 = 4
    // triangles.
    MeshData l = WithVertices({{0, 0, 0}, {6, 0, 0}, {6, 2, 0}, {2, 2, 0}, {2, 5, 0}, {0, 5, 0}});
    ASSERT_TRUE(MorphCommands::TriangulateFace(Face({0, 1, 2, 3, 4, 5}), l, 0, "Test"));
    EXPECT_EQ(l.faces.GetSize(), 4u);
    EXPECT_NEAR(MeshProperties::Area(l), 18.0, 1e-9);
    ExpectWoundLike(l, 0, 0, 1);

    MeshData holed = WithVertices(
        {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}});
    GS::Array<GS::Array<int>> holes;
    // The hole runs clockwise, opposite to the outer square, and measures 2 x 2, hence the 4 taken
    // off below.
    holes.Push(Face({4, 5, 6, 7}));
    ASSERT_TRUE(MorphCommands::TriangulateFace(Face({0, 1, 2, 3}), holes, holed, 7, "Test"));
    EXPECT_TRUE(MeshProperties::IndicesInRange(holed));
    EXPECT_NEAR(MeshProperties::Area(holed), 16.0 - 4.0, 1e-9);
    ExpectWoundLike(holed, 0, 0, 1);
}

TEST_F(MeshFacesTest, AFaceWithoutANormalIsReportedTwice) {
    MeshData mesh = WithVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_FALSE(MorphCommands::TriangulateFace(Face({0, 1, 2, 3}), mesh, 5, "Tag"));
    EXPECT_TRUE(mesh.faces.IsEmpty());
    const std::string text =
        "Cannot export: Face 5 has collinear vertices (invalid geometry). Please fix the "
        "geometry in Archicad before exporting.";
    // A plain string inside Contains must equal a whole line, so the two checks need two separate
    // reports: one with level and tag, one with the bare text.
    EXPECT_THAT(ReportTexts(), Contains("[ERROR] Tag: " + text));
    EXPECT_THAT(ReportTexts(), Contains(text));
}

TEST_F(MeshFacesTest, AHoleCornerOutsideTheMeshFailsTheFace) {
    MeshData mesh = WithVertices({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 3, 0}});
    GS::Array<GS::Array<int>> holes;
    // Corners 4 and 5 exist, while 9 lies beyond the six vertices. One bad hole corner rejects the
    // whole face, and no triangles of the outer square are left behind.
    holes.Push(Face({4, 5, 9}));
    EXPECT_FALSE(MorphCommands::TriangulateFace(Face({0, 1, 2, 3}), holes, mesh, 2, "Tag"));
    EXPECT_TRUE(mesh.faces.IsEmpty());
    // The count is the face's own corners, wherever the bad corner stands.
    EXPECT_THAT(ReportTexts(), Contains("Failed to triangulate face 2 with 4 vertices"));
    EXPECT_THAT(ReportTexts(), Contains("[WARNING] Tag: Failed to triangulate face 2 with 4 vertices"));
}

// The signed volume decides: a closed mesh wound inward is turned whole; one wound outward stays
// as it is, also when faces look toward the centroid (the inner corner of an L).
TEST_F(MeshFacesTest, OrientationTurnsClosedMeshesOutwardByTheirVolume) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> plan;
    };
    const Case cases[] = {
        {"box", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"L", {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}}},
        {"U", {{0, 0}, {6, 0}, {6, 5}, {4, 5}, {4, 2}, {2, 2}, {2, 5}, {0, 5}}},
    };
    for (const Case& c : cases) {
        MeshData outward = Triangulated(PrismOver(c.plan, 3.0));
        MeshProperties::ExpectClosedOutward(outward, c.name);
        // Comparing the index arrays themselves also catches a mesh that was turned twice or had
        // its corners rotated, which a volume check would miss.
        MeshData kept = outward;
        MorphCommands::OrientTrianglesOutward(kept);
        EXPECT_EQ(kept.faces, outward.faces) << c.name;

        // The turned mesh is checked by its properties, not against the outward copy, so the test
        // does not fix which two corners get exchanged.
        MeshData inward = outward;
        TurnInward(inward);
        MorphCommands::OrientTrianglesOutward(inward);
        MeshProperties::ExpectClosedOutward(inward, c.name);
    }
}

// Each body is first wound one way through its shared edges, then turned outward by its own
// volume: a box with one face wound against the rest, and two bodies wound opposite ways.
TEST_F(MeshFacesTest, OrientationWindsEachBodyOneWayThenTurnsItOutward) {
    const MeshData box = Triangulated(PrismOver({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 1000.0));
    MeshData oneFaceTurned = box;
    std::swap(oneFaceTurned.faces[0][1], oneFaceTurned.faces[0][2]);
    std::swap(oneFaceTurned.faces[1][1], oneFaceTurned.faces[1][2]);
    MorphCommands::OrientTrianglesOutward(oneFaceTurned);
    MeshProperties::ExpectClosedOutward(oneFaceTurned, "box with one face turned");
    EXPECT_NEAR(MeshProperties::SignedVolume(oneFaceTurned), 1e9, 1.0);

    MeshData two = box;
    MeshData other = Triangulated(PrismOver({{3000, 0}, {5000, 0}, {5000, 2000}, {3000, 2000}}, 3000.0));
    TurnInward(other);
    const int base = static_cast<int>(two.vertices.GetSize());
    for (const Vertex3D& v : other.vertices)
        two.vertices.Push(v);
    for (GS::Array<int> face : other.faces) {
        for (int& index : face)
            index += base;
        two.faces.Push(face);
    }
    MorphCommands::OrientTrianglesOutward(two);
    MeshProperties::ExpectClosedOutward(two, "two bodies");
    EXPECT_NEAR(MeshProperties::SignedVolume(two), 1e9 + 12e9, 1.0);
}

// A flat open mesh has no volume to go by: what rounding leaves of it must not turn it over.
TEST_F(MeshFacesTest, OrientationLeavesFlatMeshesAsTheyAre) {
    struct Case {
        const char* name;
        MeshData mesh;
    };
    // Both shapes lie in a slanted plane, z = x + y for the triangle. The coordinates near 1000
    // and the 0.3, which has no exact binary form, make rounding errors large enough to matter in
    // a volume sum.
    Case cases[] = {
        {"sloped triangle", WithVertices({{0, 0, 0}, {1000, 0, 1000}, {0, 1000, 1000}})},
        {"sloped square",
         WithVertices({{0.3, 0, 0}, {1000.3, 0, 1000}, {1000.3, 1000, 2000}, {0.3, 1000, 1000}})},
    };
    cases[0].mesh.faces.Push(Face({0, 1, 2}));
    cases[1].mesh.faces.Push(Face({0, 1, 2}));
    cases[1].mesh.faces.Push(Face({0, 2, 3}));
    for (Case& c : cases) {
        const GS::Array<GS::Array<int>> faces = c.mesh.faces;
        MorphCommands::OrientTrianglesOutward(c.mesh);
        EXPECT_EQ(c.mesh.faces, faces) << c.name;
    }
}

TEST_F(MeshFacesTest, OrientationSkipsFacesOutsideTheMesh) {
    MeshData mesh = WithVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // One face has an index beyond the three vertices and the other has only two corners. Neither
    // may be used to read a vertex.
    mesh.faces.Push(Face({0, 1, 7}));
    mesh.faces.Push(Face({0, 1}));
    MorphCommands::OrientTrianglesOutward(mesh);
    EXPECT_EQ(mesh.faces[0], Face({0, 1, 7}));
    // For a mesh without vertices or faces the test only asks that the call returns.
    MeshData empty;
    MorphCommands::OrientTrianglesOutward(empty);
}

} // namespace
