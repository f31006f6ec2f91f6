#pragma once

#include "Array.hpp"
#include "Data/GeometryRecords.hpp"

namespace JSCommands {

// A vertex in millimetres.
using Vertex3D = TavroPoint3D;

// A mesh in millimetres: vertices, and faces of 0-based vertex indices (triangles, once built).
struct MeshData {
    GS::Array<Vertex3D> vertices;
    GS::Array<GS::Array<int>> faces;
};

} // namespace JSCommands
