#pragma once

#include "Commands/MeshData.hpp"

#include <vector>

namespace JSCommands {

bool IsFiniteVertex(const Vertex3D& vertex);
// Removes the vertices not kept (no face may use them) and renumbers the faces.
void RemoveVertices(MeshData& mesh, const std::vector<bool>& keep);

} // namespace JSCommands
