#pragma once

#include "Array.hpp"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

// Properties every exported triangle mesh must have, checked without copies of output. A mesh is
// anything with `vertices` (each with x, y, z) and `faces` (each a GS::Array<int>) in GS::Arrays.
namespace MeshProperties {

struct Point {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A mesh as the page receives it.
struct Mesh {
    GS::Array<Point> vertices;
    GS::Array<GS::Array<int>> faces;
};

// A mesh text of the page ({"vertices":[[x,y,z],...],"faces":[[i,j,k],...]}) as a mesh of type M.
template <typename M = Mesh> M MeshOf(const rapidjson::Value& value) {
    M mesh;
    for (const auto& v : value["vertices"].GetArray())
        mesh.vertices.Push({v[0].GetDouble(), v[1].GetDouble(), v[2].GetDouble()});
    for (const auto& f : value["faces"].GetArray()) {
        GS::Array<int> face;
        for (const auto& i : f.GetArray())
            face.Push(i.GetInt());
        mesh.faces.Push(face);
    }
    return mesh;
}

template <typename M> bool IndicesInRange(const M& mesh) {
    for (const auto& face : mesh.faces) {
        if (face.GetSize() != 3)
            return false;
        for (int i : face)
            if (i < 0 || static_cast<UInt64>(i) >= mesh.vertices.GetSize())
                return false;
    }
    return true;
}

// Closed and consistently wound: every directed edge once, and its reverse once.
template <typename M>::testing::AssertionResult Closed(const M& mesh) {
    std::map<std::pair<int, int>, int> edges;
    for (const auto& face : mesh.faces)
        for (UIndex k = 0; k < 3; ++k)
            ++edges[{face[k], face[(k + 1) % 3]}];
    for (const auto& [edge, count] : edges) {
        auto reverse = edges.find({edge.second, edge.first});
        if (count != 1 || reverse == edges.end() || reverse->second != 1)
            return ::testing::AssertionFailure()
                   << "edge " << edge.first << "->" << edge.second << " used " << count
                   << " times, its reverse " << (reverse == edges.end() ? 0 : reverse->second);
    }
    return ::testing::AssertionSuccess();
}

template <typename V> void Cross(const V& a, const V& b, const V& c, double& x, double& y, double& z) {
    double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    x = uy * vz - uz * vy;
    y = uz * vx - ux * vz;
    z = ux * vy - uy * vx;
}

template <typename M> double SignedVolume(const M& mesh) {
    double volume = 0.0;
    for (const auto& f : mesh.faces) {
        const auto& a = mesh.vertices[static_cast<UIndex>(f[0])];
        const auto& b = mesh.vertices[static_cast<UIndex>(f[1])];
        const auto& c = mesh.vertices[static_cast<UIndex>(f[2])];
        volume +=
            (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) /
            6.0;
    }
    return volume;
}

template <typename M> double Area(const M& mesh) {
    double area = 0.0;
    for (const auto& f : mesh.faces) {
        double x, y, z;
        Cross(mesh.vertices[static_cast<UIndex>(f[0])], mesh.vertices[static_cast<UIndex>(f[1])],
              mesh.vertices[static_cast<UIndex>(f[2])], x, y, z);
        area += std::sqrt(x * x + y * y + z * z) / 2.0;
    }
    return area;
}

template <typename M> bool AllFinite(const M& mesh) {
    for (const auto& v : mesh.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return false;
    return true;
}

// A closed mesh turned outward: indices in range, each edge once each way, positive volume.
template <typename M> void ExpectClosedOutward(const M& mesh, const std::string& what) {
    EXPECT_TRUE(IndicesInRange(mesh)) << what;
    EXPECT_TRUE(Closed(mesh)) << what;
    EXPECT_GT(SignedVolume(mesh), 0.0) << what;
}

} // namespace MeshProperties
