#pragma once

#include "Array.hpp"

#include <utility>

// Turns one polygon face into triangles by ear clipping. The face holds indices into the 2D points;
// the triangles come back flat, three of the face's own indices per triangle.
class PolygonTriangulation {
public:
    // Empties triangles, then fills them; false (with one log line) when the face cannot be triangulated.
    static bool Triangulate(const GS::Array<int>& face, const GS::Array<std::pair<double, double>>& points,
                            GS::Array<int>& triangles);
    // The same for a face with holes: each hole a ring of indices into the same points; the
    // triangles hold indices of the face and of its holes.
    static bool Triangulate(const GS::Array<int>& face, const GS::Array<GS::Array<int>>& holes,
                            const GS::Array<std::pair<double, double>>& points, GS::Array<int>& triangles);
};
