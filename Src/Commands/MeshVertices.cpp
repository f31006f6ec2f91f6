/*
 * Tests vertices for finite coordinates and compacts a mesh's vertex array, rewriting the face
 * indices to match.
 */
#include "Commands/MeshVertices.hpp"

#include <cmath>

namespace JSCommands {

bool IsFiniteVertex(const Vertex3D& vertex) {
    return std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.z);
}

void RemoveVertices(MeshData& mesh, const std::vector<bool>& keep) {
    std::vector<int> renumbered(mesh.vertices.GetSize(), -1);
    GS::Array<Vertex3D> kept;
    // A vertex beyond the end of `keep` counts as not kept.
    for (UIndex i = 0; i < mesh.vertices.GetSize(); ++i)
        if (i < keep.size() && keep[i]) {
            // The count kept so far is the new index.
            renumbered[i] = static_cast<int>(kept.GetSize());
            kept.Push(mesh.vertices[i]);
        }
    if (kept.GetSize() == mesh.vertices.GetSize())
        return;
    mesh.vertices = kept;
    for (GS::Array<int>& face : mesh.faces)
        for (int& index : face)
            index = renumbered[static_cast<std::size_t>(index)];
}

} // namespace JSCommands
