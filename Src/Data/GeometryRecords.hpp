#pragma once

#include "Array.hpp"
#include "HashTable.hpp"
#include "UniString.hpp"

#include <array>

// Geometry as the page sends it: lengths and coordinates in millimetres.

struct TavroPoint3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct TavroPolyline {
    GS::Array<TavroPoint3D> points;
    GS::UniString type;
};

// The first polyline is the outline, the others are holes.
struct TavroPolygon {
    GS::Array<TavroPolyline> polylines;
    GS::UniString type;
};

struct TavroMultiPolygon {
    GS::UniString type;
    GS::Array<TavroPolygon> polygons;
};

// Faces are lists of indices into vertices.
struct TavroMesh {
    GS::UniString type;
    GS::Array<TavroPoint3D> vertices;
    GS::Array<GS::Array<int>> faces;
};

// A 4x4 matrix stored row by row; the translation (mm) is at 3, 7 and 11.
struct TavroTransform {
    std::array<double, 16> m = {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0,
                                0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
};

struct WallGuideGeometry {
    GS::UniString type{u"simple"};
    double width = 0.0;
};

struct WallGuide {
    GS::UniString source;
    WallGuideGeometry geometry;
};

// An edge graph of wall reference lines. The guide of an edge is found under the decimal text
// of the edge's position in edges ("0", "1", ...). An edge that could not be read keeps its
// position as an empty list, which is no usable pair.
struct WallGuides {
    GS::Array<GS::Array<int>> edges;
    GS::Array<TavroPoint3D> vertices;
    GS::HashTable<GS::UniString, WallGuide> guides;
};

struct BoundsWallGuideSegment {
    GS::UniString source;
    TavroPolyline lineSegment;
    WallGuideGeometry geometry;
};
