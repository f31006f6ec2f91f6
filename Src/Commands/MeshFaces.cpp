#include "Commands/MorphCommands.hpp"

#include "Core/Logger.hpp"
#include "ZoneBoundary/PolygonTriangulation.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace JSCommands {

namespace {

// The sign is tested first, as a negative index would turn into a huge unsigned number.
bool IsVertexOf(int index, const MeshData& mesh) {
    return index >= 0 && static_cast<UInt64>(index) < mesh.vertices.GetSize();
}

// Does no check of its own: the index must have passed IsVertexOf.
const Vertex3D& VertexAt(const MeshData& mesh, int index) {
    return mesh.vertices[static_cast<UIndex>(index)];
}

// The 2D coordinates of a vertex on the plane of the normal's dominant axis; ties never choose
// (x, y), and a tie between x and y chooses (y, z).
std::pair<double, double> Project(const Vertex3D& v, double nx, double ny, double nz) {
    // Dropping the largest component of the normal keeps the outline from collapsing to a line:
    // normal (1, 0, 0) gives (y, z), and (0, 1, 0) gives (x, z). The projection may mirror the
    // outline, which is why TriangulateFace compares the winding in 3D afterwards.
    if (std::fabs(nz) > std::fabs(nx) && std::fabs(nz) > std::fabs(ny))
        return {v.x, v.y};
    if (std::fabs(ny) <= std::fabs(nx))
        return {v.y, v.z};
    return {v.x, v.z};
}

// The largest of a vector's coordinates, in size.
double Extent(double x, double y, double z) {
    return std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
}

bool IsTriangle(const GS::Array<int>& face, const MeshData& mesh) {
    return face.GetSize() == 3 && IsVertexOf(face[0], mesh) && IsVertexOf(face[1], mesh) &&
           IsVertexOf(face[2], mesh);
}

// Turns triangles so that each connected body (triangles joined through shared edges; vertices at
// the same place are one) is wound one way: across a shared edge, the two triangles run it in
// opposite directions. Returns the bodies, each its triangles' face indices.
std::vector<std::vector<UIndex>> WindConsistently(MeshData& mesh) {
    std::map<std::tuple<double, double, double>, int> places;
    std::vector<int> place(mesh.vertices.GetSize());
    for (UIndex v = 0; v < mesh.vertices.GetSize(); ++v) {
        const Vertex3D& p = mesh.vertices[v];
        place[v] = places.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<int>(places.size())).first->second;
    }
    // Per undirected edge, the triangles that have it and whether they run it from its lower end.
    std::map<std::pair<int, int>, std::vector<std::pair<UIndex, bool>>> edges;
    auto corner = [&](UIndex f, UIndex k) { return place[static_cast<std::size_t>(mesh.faces[f][k % 3])]; };
    for (UIndex f = 0; f < mesh.faces.GetSize(); ++f) {
        if (!IsTriangle(mesh.faces[f], mesh))
            continue;
        for (UIndex k = 0; k < 3; ++k) {
            const int a = corner(f, k), b = corner(f, k + 1);
            if (a != b)
                edges[std::minmax(a, b)].push_back({f, a < b});
        }
    }
    std::vector<std::vector<UIndex>> bodies;
    std::vector<bool> seen(mesh.faces.GetSize(), false);
    for (UIndex seed = 0; seed < mesh.faces.GetSize(); ++seed) {
        if (seen[seed] || !IsTriangle(mesh.faces[seed], mesh))
            continue;
        std::vector<UIndex> body{seed};
        seen[seed] = true;
        for (std::size_t next = 0; next < body.size(); ++next) {
            const UIndex f = body[next];
            for (UIndex k = 0; k < 3; ++k) {
                const int a = corner(f, k), b = corner(f, k + 1);
                if (a == b)
                    continue;
                const bool forward = a < b;
                for (const auto& [g, gForward] : edges[std::minmax(a, b)]) {
                    if (seen[g])
                        continue;
                    seen[g] = true;
                    if (gForward == forward) // runs the edge the same way: turn it
                        std::swap(mesh.faces[g][1], mesh.faces[g][2]);
                    body.push_back(g);
                }
            }
        }
        bodies.push_back(std::move(body));
    }
    return bodies;
}

// The signed volume of the triangles about the mean of their corners (so that far-off coordinates
// keep their precision), positive for a closed body wound outward; 0 when rounding is all there is
// (a flat or open body keeps its winding).
double SignedVolume(const MeshData& mesh, const std::vector<UIndex>& body) {
    double cx = 0.0, cy = 0.0, cz = 0.0;
    for (UIndex f : body)
        for (int index : mesh.faces[f]) {
            cx += VertexAt(mesh, index).x;
            cy += VertexAt(mesh, index).y;
            cz += VertexAt(mesh, index).z;
        }
    const double count = 3.0 * static_cast<double>(body.size());
    cx /= count;
    cy /= count;
    cz /= count;
    double volume = 0.0;
    double scale = 0.0; // the size of the terms: rounding leaves a zero volume far below it
    for (UIndex f : body) {
        const Vertex3D& a = VertexAt(mesh, mesh.faces[f][0]);
        const Vertex3D& b = VertexAt(mesh, mesh.faces[f][1]);
        const Vertex3D& c = VertexAt(mesh, mesh.faces[f][2]);
        const double ax = a.x - cx, ay = a.y - cy, az = a.z - cz;
        const double bx = b.x - cx, by = b.y - cy, bz = b.z - cz;
        const double qx = c.x - cx, qy = c.y - cy, qz = c.z - cz;
        volume += ax * (by * qz - bz * qy) - ay * (bx * qz - bz * qx) + az * (bx * qy - by * qx);
        scale += Extent(ax, ay, az) * Extent(bx, by, bz) * Extent(qx, qy, qz);
    }
    return std::fabs(volume) > 1e-12 * scale ? volume : 0.0;
}

} // namespace

// Sums over the edges of the outline, so concave faces and corners in a straight row do no harm as
// long as the face has area. The sum is twice the area in length: the unit square (0,0), (1,0),
// (1,1), (0,1) gives nz = 2, which is then scaled to 1. The normal is valid only when the result
// is true.
bool MorphCommands::ComputeNewellNormal(const GS::Array<int>& face, const MeshData& mesh, double& nx,
                                        double& ny, double& nz) {
    nx = ny = nz = 0.0;
    const UIndex n = face.GetSize();
    if (n < 3)
        return false;
    for (int index : face)
        if (!IsVertexOf(index, mesh))
            return false;
    for (UIndex i = 0; i < n; ++i) {
        const Vertex3D& a = VertexAt(mesh, face[i]);
        const Vertex3D& b = VertexAt(mesh, face[(i + 1) % n]);
        nx += (a.y - b.y) * (a.z + b.z);
        ny += (a.z - b.z) * (a.x + b.x);
        nz += (a.x - b.x) * (a.y + b.y);
    }
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Written as a negation so that a NaN length is refused too.
    if (!(length >= 1e-10))
        return false;
    nx /= length;
    ny /= length;
    nz /= length;
    return true;
}

bool MorphCommands::TriangulateFace(const GS::Array<int>& face, MeshData& mesh, UInt32 faceNumber,
                                    const GS::UniString& tag) {
    return TriangulateFace(face, GS::Array<GS::Array<int>>(), mesh, faceNumber, tag);
}

bool MorphCommands::TriangulateFace(const GS::Array<int>& face, const GS::Array<GS::Array<int>>& holes,
                                    MeshData& mesh, UInt32 faceNumber, const GS::UniString& tag) {
    double nx = 0.0;
    double ny = 0.0;
    double nz = 0.0;
    if (!ComputeNewellNormal(face, mesh, nx, ny, nz)) {
        GS::UniString text =
            GS::UniString::Printf("Cannot export: Face %u has collinear vertices (invalid "
                                  "geometry). Please fix the geometry in Archicad before exporting.",
                                  faceNumber);
        Logger::Error(tag, text);
        ACAPI_WriteReport("%s", false, text.ToCStr().Get());
        return false;
    }

    // Every corner of the face and of its holes, in ring order, projected; the rings name them
    // by their place in that list.
    GS::Array<int> corners;
    GS::Array<std::pair<double, double>> points;
    GS::Array<int> localFace;
    GS::Array<GS::Array<int>> localHoles;
    bool cornersValid = true;
    auto addRing = [&](const GS::Array<int>& ring, GS::Array<int>& local) {
        for (int index : ring) {
            if (!IsVertexOf(index, mesh)) {
                cornersValid = false;
                return;
            }
            local.Push(static_cast<int>(corners.GetSize()));
            corners.Push(index);
            points.Push(Project(VertexAt(mesh, index), nx, ny, nz));
        }
    };
    addRing(face, localFace);
    for (const GS::Array<int>& hole : holes) {
        localHoles.Push(GS::Array<int>());
        addRing(hole, localHoles[localHoles.GetSize() - 1]);
    }

    GS::Array<int> triangles;
    if (!cornersValid || !PolygonTriangulation::Triangulate(localFace, localHoles, points, triangles)) {
        GS::UniString text = GS::UniString::Printf("Failed to triangulate face %u with %u vertices",
                                                   faceNumber, static_cast<UInt32>(face.GetSize()));
        ACAPI_WriteReport("%s", false, text.ToCStr().Get());
        Logger::Warning(tag, text);
        return false;
    }

    for (UIndex t = 0; t + 2 < triangles.GetSize(); t += 3) {
        GS::Array<int> mapped;
        for (UIndex k = t; k < t + 3; ++k) {
            const int local = triangles[k];
            if (local < 0 || static_cast<UInt64>(local) >= corners.GetSize())
                return false;
            mapped.Push(corners[static_cast<UIndex>(local)]);
        }
        const Vertex3D& a = VertexAt(mesh, mapped[0]);
        const Vertex3D& b = VertexAt(mesh, mapped[1]);
        const Vertex3D& c = VertexAt(mesh, mapped[2]);
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const double tx = uy * vz - uz * vy, ty = uz * vx - ux * vz, tz = ux * vy - uy * vx;
        if (tx * nx + ty * ny + tz * nz < 0.0)
            std::swap(mapped[1], mapped[2]);
        mesh.faces.Push(mapped);
    }
    return true;
}

void MorphCommands::OrientTrianglesOutward(MeshData& mesh) {
    const std::vector<std::vector<UIndex>> bodies = WindConsistently(mesh);
    for (const std::vector<UIndex>& body : bodies) {
        if (!(SignedVolume(mesh, body) < 0.0))
            continue;
        for (UIndex f : body)
            std::swap(mesh.faces[f][1], mesh.faces[f][2]);
    }
}

} // namespace JSCommands
