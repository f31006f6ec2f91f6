#include "Commands/ContextCommands.hpp"

#include "Commands/MeshParts.hpp"
#include "Commands/MorphCommands.hpp"
#include "Commands/MorphMeshReader.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

#include <vector>

namespace JSCommands {

namespace {

constexpr const char* Tag = "ContextCommands";

// The component is cleared on each call, so nothing of the previous read survives in it. A caller
// that reuses one must take what it needs before the next call.
GSErrCode ReadComponent(API_3DTypeID kind, Int32 index, API_Component3D& component) {
    component = API_Component3D();
    component.header.typeID = kind;
    component.header.index = index;
    return ACAPI_ModelAccess_GetComponent(&component);
}

// One body's vertices in millimetres, in the model's plane coordinates; `usable` marks those
// that could be read and are finite numbers.
void ReadVertices(const API_BodyType& body, const API_Coord& offset, MeshData& mesh,
                  std::vector<bool>& usable) {
    const double* t = body.tranmat.tmx;
    usable.assign(static_cast<std::size_t>(std::max<Int32>(body.nVert, 0)), false);
    for (Int32 j = 1; j <= body.nVert; ++j) {
        auto component = ClearedRecord<API_Component3D>();
        Vertex3D vertex;
        if (ReadComponent(API_VertID, j, component) == NoError) {
            const API_VertType& v = component.vert;
            vertex = {(t[0] * v.x + t[1] * v.y + t[2] * v.z + t[3] + offset.x) * 1000.0,
                      (t[4] * v.x + t[5] * v.y + t[6] * v.z + t[7] + offset.y) * 1000.0,
                      (t[8] * v.x + t[9] * v.y + t[10] * v.z + t[11]) * 1000.0};
            usable[static_cast<std::size_t>(j - 1)] = IsFiniteVertex(vertex);
        }
        mesh.vertices.Push(vertex);
    }
}

// The polygon's contours as 0-based mesh indices (split at references of 0); false when a
// polygon edge or an edge cannot be read or an index is outside its table.
bool ReadContours(const API_BodyType& body, const API_PgonType& polygon, Contours& contours) {
    contours.assign(1, GS::Array<int>());
    if (polygon.fpedg < 1 || polygon.lpedg > body.nPedg)
        return false;
    for (Int32 k = polygon.fpedg; k <= polygon.lpedg; ++k) {
        auto component = ClearedRecord<API_Component3D>();
        if (ReadComponent(API_PedgID, k, component) != NoError)
            return false;
        const Int32 r = component.pedg.pedg;
        if (r == 0) {
            contours.emplace_back();
            continue;
        }
        const Int64 edge = r > 0 ? Int64(r) : -Int64(r);
        if (edge > body.nEdge || ReadComponent(API_EdgeID, static_cast<Int32>(edge), component) != NoError)
            return false;
        const Int32 vertex = r > 0 ? component.edge.vert1 : component.edge.vert2;
        if (vertex < 1 || vertex > body.nVert)
            return false;
        contours.back().Push(vertex - 1);
    }
    return true;
}

void ReadFaces(const API_BodyType& body, const std::vector<bool>& usable, MeshData& mesh) {
    Contours contours;
    for (Int32 k = 1; k <= body.nPgon; ++k) {
        auto component = ClearedRecord<API_Component3D>();
        if (ReadComponent(API_PgonID, k, component) != NoError)
            continue;
        const API_PgonType polygon = component.pgon;
        if ((polygon.status & 1) != 0 || polygon.fpedg > polygon.lpedg)
            continue;
        if (!ReadContours(body, polygon, contours)) {
            Logger::Warning(
                Tag, GS::UniString::Printf("Polygon %d refers to parts of its body that cannot be read; "
                                           "it is left out",
                                           k));
            continue;
        }
        if (contours.front().GetSize() < 3)
            continue;
        if (UsesUnmarked(contours, usable)) {
            Logger::Warning(Tag,
                            GS::UniString::Printf("Polygon %d has a vertex that cannot be read or is not a "
                                                  "finite number; it is left out",
                                                  k));
            continue;
        }
        AddPolygonFace(contours, mesh, static_cast<UInt32>(k), Tag);
    }
}

// The project's plane offset (metres): what moves the API's coordinates, plan, memos and 3D model
// alike, into the frame every mesh of the document shares. (0, 0) when the host leaves it unfilled.
API_Coord PlaneOffset() {
    API_Coord offset = {};
    ACAPI_ProjectSetting_GetOffset(&offset);
    return offset;
}

// Rounds a 0 to 1 intensity to 0 to 255: 0.2 gives 51.5 and so 51, 1.0 gives 255.5 and is capped.
// The negated comparison also sends NaN to 0, and both limits are tested before the cast, which is
// undefined for values an int cannot hold.
int ColorChannel(double c) {
    const double scaled = c * 255.0 + 0.5;
    if (!(scaled >= 0.0))
        return 0;
    if (scaled >= 255.0)
        return 255;
    return static_cast<int>(scaled);
}

} // namespace

bool ContextCommands::ExtractModelMeshes(const API_Guid& element, GS::Array<MeshData>& meshes,
                                         GS::UniString& error) {
    auto head = ClearedRecord<API_Elem_Head>();
    head.guid = element;
    API_ElemInfo3D info = {};
    if (GSErrCode err = ACAPI_ModelAccess_Get3DInfo(head, &info)) {
        error = GS::UniString::Printf("Failed to get 3D info: %d", static_cast<int>(err));
        return false;
    }
    const API_Coord offset = PlaneOffset();

    bool any = false;
    for (Int32 b = info.fbody; b <= info.lbody; ++b) {
        auto component = ClearedRecord<API_Component3D>();
        if (ReadComponent(API_BodyID, b, component) != NoError)
            continue;
        const API_BodyType body = component.body;
        MeshData mesh;
        std::vector<bool> usable;
        ReadVertices(body, offset, mesh, usable);
        ReadFaces(body, usable, mesh);
        // Before the orientation: a vertex that is not finite would spoil the centre it measures from.
        RemoveVertices(mesh, usable);
        MorphCommands::OrientTrianglesOutward(mesh);
        if (!mesh.vertices.IsEmpty() && !mesh.faces.IsEmpty()) {
            meshes.Push(mesh);
            any = true;
        }
    }
    if (!any) {
        error = "No 3D bodies found for element";
        return false;
    }
    return true;
}

bool ContextCommands::ExtractMorphMesh(const API_Guid& morph, GS::Array<MeshData>& meshes,
                                       GS::UniString& error) {
    MeshData mesh;
    if (!MorphMeshReader::Read(morph, mesh, error, Tag).read)
        return false;
    // Moved like the meshes read from the 3D model, so that the document has one frame.
    const API_Coord offset = PlaneOffset();
    for (Vertex3D& v : mesh.vertices) {
        v.x += offset.x * 1000.0;
        v.y += offset.y * 1000.0;
    }
    MorphCommands::OrientTrianglesOutward(mesh);
    if (mesh.vertices.IsEmpty() || mesh.faces.IsEmpty())
        return false;
    meshes.Push(mesh);
    return true;
}

GS::UniString ContextCommands::GetElementColorHex(const API_Guid& element) {
    const GS::UniString fallback("#AAAAAA");
    auto head = ClearedRecord<API_Elem_Head>();
    head.guid = element;
    API_ElemInfo3D info = {};
    if (ACAPI_ModelAccess_Get3DInfo(head, &info) != NoError)
        return fallback;
    auto component = ClearedRecord<API_Component3D>();
    if (ReadComponent(API_BodyID, info.fbody, component) != NoError || component.body.iumat <= 0)
        return fallback;
    if (ReadComponent(API_UmatID, component.body.iumat, component) != NoError)
        return fallback;
    const API_RGBColor& rgb = component.umat.mater.surfaceRGB;
    return GS::UniString::Printf("#%02x%02x%02x", ColorChannel(rgb.f_red), ColorChannel(rgb.f_green),
                                 ColorChannel(rgb.f_blue));
}

} // namespace JSCommands
