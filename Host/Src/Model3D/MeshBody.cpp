/*
 * Stores a polygon mesh as flat tables of vertices, edges, polygon edges and polygons that refer
 * to each other by index. Vertices are added first, and AddPolygon then links their indices into
 * contours, reusing edges that exist already. A polygon edge is a signed reference counted from 1:
 * positive along the stored edge, negative against it, and 0 between two contours. Table indices
 * themselves count from 0.
 */
#include "Model3D/MeshBody.hpp"

#include "GSException.hpp"

namespace Modeler {

namespace {

template <typename T> const T& At(const std::vector<T>& items, UInt32 index) {
    // Turns a bad index into the GS exception instead of reading past the table.
    if (index >= items.size())
        throw GS::IndexOutOfRangeException();
    return items[index];
}

} // namespace

MeshBody::MeshBody() = default;
MeshBody::MeshBody(const MeshBody& other) = default;
MeshBody::~MeshBody() = default;

const MeshBody::Vertex& MeshBody::GetConstVertex(UInt32 index) const {
    return At(vertices, index);
}
const MeshBody::Edge& MeshBody::GetConstEdge(UInt32 index) const {
    return At(edges, index);
}
Int32 MeshBody::GetConstPolyEdge(UInt32 index) const {
    return At(polyEdges, index);
}
const MeshBody::Polygon& MeshBody::GetConstPolygon(UInt32 index) const {
    return At(polygons, index);
}

// Equal coordinates are not merged: a repeated point gets an index of its own, and edges are
// shared only through equal indices.
UInt32 MeshBody::AddVertex(double x, double y, double z) {
    vertices.push_back({x, y, z});
    return static_cast<UInt32>(vertices.size() - 1);
}

Int32 MeshBody::EdgeReference(UInt32 a, UInt32 b) {
    // The search covers the whole edge table, so the cost of adding a polygon grows with the mesh.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        auto n = static_cast<Int32>(i);
        if (edges[i].vert1 == static_cast<Int32>(a) && edges[i].vert2 == static_cast<Int32>(b))
            return n + 1;
        // Faces that meet at an edge usually run along it in opposite directions. After the
        // triangle 0,1,2 has given references 1, 2, 3, the triangle 2,1,3 gives -2, 4, 5.
        if (edges[i].vert1 == static_cast<Int32>(b) && edges[i].vert2 == static_cast<Int32>(a))
            return -1 - n;
    }
    edges.push_back({static_cast<Int32>(a), static_cast<Int32>(b)});
    // Taken after the push, the size is the new edge's index plus one, hence its positive
    // reference.
    return static_cast<Int32>(edges.size());
}

void MeshBody::AddPolygon(const std::vector<UInt32>& corners) {
    AddPolygon(std::vector<std::vector<UInt32>>{corners}, 0);
}

void MeshBody::AddPolygon(const std::vector<std::vector<UInt32>>& contours, Int32 status) {
    Polygon polygon;
    polygon.fpedg = static_cast<Int32>(polyEdges.size());
    polygon.status = status;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const std::vector<UInt32>& corners = contours[c];
        // The separator goes before each contour but the first; 0 is free for it because
        // references start at 1.
        if (c > 0)
            polyEdges.push_back(0);
        // The remainder closes the contour from its last corner to the first. An empty contour
        // skips the loop, so there is no remainder by zero.
        for (std::size_t i = 0; i < corners.size(); ++i)
            polyEdges.push_back(EdgeReference(corners[i], corners[(i + 1) % corners.size()]));
    }
    // The last index is inclusive and counts separators too: a first polygon with an outline of 4
    // corners and a hole of 3 spans 0 to 7.
    polygon.lpedg = static_cast<Int32>(polyEdges.size()) - 1;
    polygons.push_back(polygon);
}

void MeshBody::SetSurfaceColor(const Color& surface) {
    hasColor = true;
    color = surface;
}

// Compares the tables entry by entry with exact coordinates, so the same shape built in another
// order is not equal.
bool MeshBody::operator==(const MeshBody& other) const {
    auto sameVertices = [](const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z)
                return false;
        return true;
    };
    auto sameEdges = [](const std::vector<Edge>& a, const std::vector<Edge>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].vert1 != b[i].vert1 || a[i].vert2 != b[i].vert2)
                return false;
        return true;
    };
    if (!sameVertices(vertices, other.vertices) || !sameEdges(edges, other.edges) ||
        polyEdges != other.polyEdges || polygons.size() != other.polygons.size())
        return false;
    for (std::size_t i = 0; i < polygons.size(); ++i)
        if (polygons[i].fpedg != other.polygons[i].fpedg || polygons[i].lpedg != other.polygons[i].lpedg ||
            polygons[i].status != other.polygons[i].status)
            return false;
    if (hasColor != other.hasColor)
        return false;
    // The colour values count only when both bodies have one.
    if (hasColor &&
        (color.red != other.color.red || color.green != other.color.green || color.blue != other.color.blue))
        return false;
    return true;
}

} // namespace Modeler
