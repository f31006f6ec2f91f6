#pragma once

#include "Definitions.hpp"

#include <vector>

namespace Modeler {

// A polygon mesh in its element's own coordinates (metres): vertices, edges between two vertices,
// and polygons made of signed references to edges. A reference r > 0 walks edge r - 1 from its
// first vertex, r < 0 walks edge -1 - r from its second, 0 separates two contours of a polygon.
class MeshBody {
public:
    struct Vertex {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    };
    struct Edge {
        Int32 vert1 = 0;
        Int32 vert2 = 0;
    };
    // The polygon's first and last index into the polygon edges, both included, and its status
    // word (bit 0: hidden).
    struct Polygon {
        Int32 fpedg = 0;
        Int32 lpedg = -1;
        Int32 status = 0;
    };
    // A surface colour, each channel nominally 0 to 1.
    struct Color {
        double red = 0.0;
        double green = 0.0;
        double blue = 0.0;
    };

    MeshBody();
    MeshBody(const MeshBody& other);
    MeshBody& operator=(const MeshBody& other) = default;
    ~MeshBody();

    UInt32 GetVertexCount() const { return static_cast<UInt32>(vertices.size()); }
    UInt32 GetEdgeCount() const { return static_cast<UInt32>(edges.size()); }
    UInt32 GetPolyEdgeCount() const { return static_cast<UInt32>(polyEdges.size()); }
    UInt32 GetPolygonCount() const { return static_cast<UInt32>(polygons.size()); }
    // Each throws GS::IndexOutOfRangeException for an index outside its table.
    const Vertex& GetConstVertex(UInt32 index) const;
    const Edge& GetConstEdge(UInt32 index) const;
    Int32 GetConstPolyEdge(UInt32 index) const;
    const Polygon& GetConstPolygon(UInt32 index) const;

    UInt32 AddVertex(double x, double y, double z);
    // The edge between two vertices, added when it is new; its signed reference from a to b.
    Int32 EdgeReference(UInt32 a, UInt32 b);
    // A polygon through the vertices in order (one contour).
    void AddPolygon(const std::vector<UInt32>& corners);
    // A polygon of several contours (the first the outer one, the others its holes), separated by
    // a reference of 0, with its status word.
    void AddPolygon(const std::vector<std::vector<UInt32>>& contours, Int32 status);

    bool HasSurfaceColor() const { return hasColor; }
    const Color& GetSurfaceColor() const { return color; }
    void SetSurfaceColor(const Color& surface);

    bool operator==(const MeshBody& other) const;

private:
    std::vector<Vertex> vertices;
    std::vector<Edge> edges;
    std::vector<Int32> polyEdges;
    std::vector<Polygon> polygons;
    bool hasColor = false;
    Color color;
};

} // namespace Modeler
