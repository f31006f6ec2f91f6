#pragma once

#include "JsonInput.hpp"
#include "JsonOutput.hpp"

// An explicit 3D body in the project file, in its element's own coordinates (metres):
//   {"box":[[x0,y0,z0],[x1,y1,z1]]}, the box between two corners; or
//   {"vertices":[[x,y,z],...],"faces":[...]}, each face the vertex indices (from 0) of one
//   contour, or {"contours":[[...],[...]],"hidden":true}, an outer contour and its holes with the
//   polygon's hidden flag;
// either with an optional "color":[r,g,b], the surface colour of the body.
namespace ProjectFile {

Modeler::MeshBody ReadBody(const Node& node);
// Writes the body's value (the vertices-and-faces form).
void WriteBody(Writer& writer, const Modeler::MeshBody& body);

} // namespace ProjectFile
