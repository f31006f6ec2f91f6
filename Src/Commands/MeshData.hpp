#pragma once

#include "Array.hpp"

namespace JSCommands {

// A vertex in millimetres.
struct Vertex3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A mesh in millimetres: vertices, and faces of 0-based vertex indices (triangles, once built).
struct MeshData {
    GS::Array<Vertex3D> vertices;
    GS::Array<GS::Array<int>> faces;
};

} // namespace JSCommands
