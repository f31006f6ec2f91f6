/*
 * Turns polygon contours into mesh triangles and drops unwanted vertices afterwards. Faces are
 * added while contour indices still match the vertex array; RemoveVertices then closes the gaps
 * and rewrites the face indices, so it belongs after the last face.
 */
#include "Commands/MeshParts.hpp"

#include "Commands/MorphCommands.hpp"

#include <cmath>

namespace JSCommands {

bool IsFiniteVertex(const Vertex3D& vertex) {
    return std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.z);
}

bool UsesUnmarked(const Contours& contours, const std::vector<bool>& marks) {
    for (const GS::Array<int>& contour : contours)
        for (int index : contour)
            if (!marks[static_cast<std::size_t>(index)])
                return true;
    return false;
}

bool AddPolygonFace(const Contours& contours, MeshData& mesh, UInt32 faceNumber, const GS::UniString& tag) {
    GS::Array<GS::Array<int>> holes;
    // Contour 0 is the outer ring, so the holes start at 1.
    for (std::size_t c = 1; c < contours.size(); ++c)
        if (contours[c].GetSize() >= 3)
            holes.Push(contours[c]);
    if (contours.front().GetSize() == 3 && holes.IsEmpty()) {
        mesh.faces.Push(contours.front());
        return true;
    }
    return MorphCommands::TriangulateFace(contours.front(), holes, mesh, faceNumber, tag);
}

void RemoveVertices(MeshData& mesh, const std::vector<bool>& keep) {
    // Old index to new: keep {true, false, true} gives {0, -1, 1}, so a corner 2 becomes 1.
    std::vector<int> renumbered(mesh.vertices.GetSize(), -1);
    GS::Array<Vertex3D> kept;
    for (UIndex i = 0; i < mesh.vertices.GetSize(); ++i)
        if (i < keep.size() && keep[i]) {
            renumbered[i] = static_cast<int>(kept.GetSize());
            kept.Push(mesh.vertices[i]);
        }
    // Equal counts mean nothing was dropped, so the face indices still hold.
    if (kept.GetSize() == mesh.vertices.GetSize())
        return;
    mesh.vertices = kept;
    for (GS::Array<int>& face : mesh.faces)
        for (int& index : face)
            index = renumbered[static_cast<std::size_t>(index)];
}

} // namespace JSCommands
