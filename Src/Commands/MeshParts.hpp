#pragma once

#include "Commands/MeshData.hpp"

#include "UniString.hpp"

#include <vector>

// Building a mesh from the host's parts, for both mesh exports.
namespace JSCommands {

// A polygon as its contours of mesh indices: the first the outer one, the others its holes.
using Contours = std::vector<GS::Array<int>>;

bool IsFiniteVertex(const Vertex3D& vertex);
// True when a corner of a contour is a vertex marked false.
bool UsesUnmarked(const Contours& contours, const std::vector<bool>& marks);
// Appends the polygon's triangles: three corners without holes as they stand, anything else
// triangulated with its holes (contours of fewer than three corners are no holes). False when the
// face cannot be triangulated (reported by the face routine under `tag`).
bool AddPolygonFace(const Contours& contours, MeshData& mesh, UInt32 faceNumber, const GS::UniString& tag);
// Removes the vertices not kept (no face may use them) and renumbers the faces.
void RemoveVertices(MeshData& mesh, const std::vector<bool>& keep);

} // namespace JSCommands
