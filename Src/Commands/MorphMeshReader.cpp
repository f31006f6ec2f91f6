#include "Commands/MorphMeshReader.hpp"

#include "Commands/MeshParts.hpp"
#include "Commands/MorphCommands.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

#include "Model3D/MeshBody.hpp"

#include <vector>

namespace JSCommands::MorphMeshReader {

namespace {

// The polygon's contours (split at references of 0) as vertex indices; false when a reference,
// an edge or a vertex index is outside the body's tables.
bool ReadContours(const Modeler::MeshBody& body, UInt32 p, Contours& contours) {
    const Modeler::MeshBody::Polygon& polygon = body.GetConstPolygon(p);
    // The caller reuses one vector for all polygons, so it is reset to a single empty outer
    // contour.
    contours.assign(1, GS::Array<int>());
    // An empty edge range is no error: the outer contour stays empty and ReadFaces skips the
    // polygon.
    if (polygon.fpedg > polygon.lpedg)
        return true;
    if (polygon.fpedg < 0 || static_cast<UInt32>(polygon.lpedg) >= body.GetPolyEdgeCount())
        return false;
    for (Int32 k = polygon.fpedg; k <= polygon.lpedg; ++k) {
        const Int32 r = body.GetConstPolyEdge(static_cast<UInt32>(k));
        if (r == 0) {
            contours.emplace_back();
            continue;
        }
        // References count from 1 and their sign gives the direction: 5 is edge 4 starting at
        // vert1, -5 is edge 4 starting at vert2. Int64 keeps the smallest Int32 from overflowing
        // when negated.
        const Int64 edge = r > 0 ? Int64(r) - 1 : -1 - Int64(r);
        if (edge >= body.GetEdgeCount())
            return false;
        const Modeler::MeshBody::Edge& e = body.GetConstEdge(static_cast<UInt32>(edge));
        const Int32 vertex = r > 0 ? e.vert1 : e.vert2;
        if (vertex < 0 || static_cast<UInt32>(vertex) >= body.GetVertexCount())
            return false;
        contours.back().Push(vertex);
    }
    return true;
}

void ReadFaces(const Modeler::MeshBody& body, const std::vector<bool>& finite, MeshData& mesh,
               const GS::UniString& tag, Result& result) {
    const UInt32 polygonCount = body.GetPolygonCount();
    Contours contours;
    for (UInt32 p = 0; p < polygonCount; ++p) {
        if (!ReadContours(body, p, contours)) {
            Logger::Warning(
                tag, GS::UniString::Printf("Face %u refers outside the morph's body; it is left out", p));
            ++result.faces;
            ++result.failedFaces;
            continue;
        }
        if (contours.front().GetSize() < 3)
            continue;
        ++result.faces;
        if (UsesUnmarked(contours, finite)) {
            Logger::Warning(tag,
                            GS::UniString::Printf("Face %u has a vertex that is not a finite number; it is "
                                                  "left out",
                                                  p));
            ++result.nonFiniteFaces;
            continue;
        }
        if (!AddPolygonFace(contours, mesh, p, tag))
            ++result.failedFaces;
    }
}

} // namespace

Result Read(const API_Guid& morph, MeshData& mesh, GS::UniString& error, const GS::UniString& tag) {
    Result result;
    auto element = ClearedRecord<API_Element>();
    element.header.type.typeID = API_MorphID;
    element.header.guid = morph;
    if (GSErrCode err = ACAPI_Element_Get(&element, 0)) {
        error = GS::UniString::Printf("Failed to get Morph element: %d", static_cast<int>(err));
        return result;
    }
    ElementMemoGuard memo;
    if (GSErrCode err = ACAPI_Element_GetMemo(morph, &memo.memo, APIMemoMask_All)) {
        error = GS::UniString::Printf("Failed to get element memo: %d", static_cast<int>(err));
        return result;
    }
    if (memo.memo.morphBody == nullptr) {
        error = "Morph body is null";
        return result;
    }
    const Modeler::MeshBody& body = *memo.memo.morphBody;
    const double* t = element.morph.tranmat.tmx;
    const UInt32 vertexCount = body.GetVertexCount();
    std::vector<bool> finite(vertexCount, true);
    for (UInt32 i = 0; i < vertexCount; ++i) {
        const Modeler::MeshBody::Vertex& v = body.GetConstVertex(i);
        Vertex3D vertex{(t[0] * v.x + t[1] * v.y + t[2] * v.z + t[3]) * 1000.0,
                        (t[4] * v.x + t[5] * v.y + t[6] * v.z + t[7]) * 1000.0,
                        (t[8] * v.x + t[9] * v.y + t[10] * v.z + t[11]) * 1000.0};
        finite[i] = IsFiniteVertex(vertex);
        mesh.vertices.Push(vertex);
    }
    ReadFaces(body, finite, mesh, tag, result);
    RemoveVertices(mesh, finite);
    result.read = true;
    return result;
}

} // namespace JSCommands::MorphMeshReader
