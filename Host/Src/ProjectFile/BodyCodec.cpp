/*
 * Converts explicit 3D bodies between project file JSON and the modeler's mesh. Reading takes a
 * box or a list of vertices and faces, adds the vertices to the mesh first and then the polygons,
 * whose corners are vertex indices. Writing has only the general form, so a box comes back as
 * eight vertices and six faces. There the corners of each contour are recovered from the mesh's
 * signed edge references.
 */
#include "BodyCodec.hpp"

namespace ProjectFile {

namespace {

constexpr Int32 kHiddenPolygon = 1;

Modeler::MeshBody Box(const Node& node) {
    if (node.Array().Size() != 2)
        node.Fail("a box is two corners [[x, y, z], [x, y, z]]");
    API_Coord3D a = node.Item(0).Point3D();
    API_Coord3D b = node.Item(1).Point3D();
    // The box must have a positive extent on each axis, so a flat one fails, as do NaN
    // coordinates. The winding of the faces below also relies on this order of the corners.
    if (!(a.x < b.x && a.y < b.y && a.z < b.z))
        node.Fail("the first corner must be below the second on every axis");
    Modeler::MeshBody body;
    // The three bits of i choose the corner: bit 0 takes x from b, bit 1 takes y and bit 2 takes
    // z. So vertex 5 (binary 101) is (b.x, a.y, b.z).
    for (int i = 0; i < 8; ++i)
        body.AddVertex((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
    // Each ring runs anticlockwise as seen from outside, so the right-hand rule gives outward
    // normals: 0, 2, 3, 1 goes along +y, then +x, which points down from the bottom face.
    const std::vector<UInt32> faces[] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& face : faces)
        body.AddPolygon(face);
    return body;
}

std::vector<UInt32> Contour(const Node& contour, UInt32 vertexCount) {
    if (contour.Array().Size() < 3)
        contour.Fail("a contour has 3 corners at least");
    std::vector<UInt32> corners;
    for (rapidjson::SizeType c = 0; c < contour.value.Size(); ++c) {
        const auto& index = contour.value[c];
        if (!index.IsUint() || index.GetUint() >= vertexCount)
            contour.Item(c).Fail("must be the index of a vertex (0 to " + std::to_string(vertexCount) + ")");
        corners.push_back(index.GetUint());
    }
    return corners;
}

void AddFace(const Node& face, Modeler::MeshBody& body) {
    if (face.value.IsArray()) {
        // Indices are checked against the vertices added so far, which is why VerticesAndFaces
        // adds all of them before the first face.
        body.AddPolygon(Contour(face, body.GetVertexCount()));
        return;
    }
    ObjectReader members(face);
    Node contours = members.Required("contours");
    if (contours.Array().Empty())
        contours.Fail("a face has one contour at least");
    std::vector<std::vector<UInt32>> rings;
    for (rapidjson::SizeType i = 0; i < contours.value.Size(); ++i)
        rings.push_back(Contour(contours.Item(i), body.GetVertexCount()));
    Int32 status = 0;
    if (auto hidden = members.Optional("hidden"))
        status = hidden->Bool() ? kHiddenPolygon : 0;
    members.Finish();
    body.AddPolygon(rings, status);
}

Modeler::MeshBody VerticesAndFaces(ObjectReader& members) {
    Modeler::MeshBody body;
    Node vertices = members.Required("vertices");
    for (rapidjson::SizeType i = 0; i < vertices.Array().Size(); ++i) {
        API_Coord3D v = vertices.Item(i).Point3D();
        body.AddVertex(v.x, v.y, v.z);
    }
    Node faces = members.Required("faces");
    for (rapidjson::SizeType f = 0; f < faces.Array().Size(); ++f)
        AddFace(faces.Item(f), body);
    return body;
}

// The polygon's contours as vertex indices, split at the references of 0.
std::vector<std::vector<Int32>> ContoursOf(const Modeler::MeshBody& body,
                                           const Modeler::MeshBody::Polygon& polygon) {
    std::vector<std::vector<Int32>> contours(1);
    // The range includes lpedg. A non-zero reference gives one corner, the vertex its edge starts
    // from in the direction of travel: 3 means edge 2 run forwards, so vert1; -3 means edge 2 run
    // backwards, so vert2.
    for (Int32 k = polygon.fpedg; k <= polygon.lpedg; ++k) {
        Int32 r = body.GetConstPolyEdge(static_cast<UInt32>(k));
        if (r > 0)
            contours.back().push_back(body.GetConstEdge(static_cast<UInt32>(r - 1)).vert1);
        else if (r < 0)
            contours.back().push_back(body.GetConstEdge(static_cast<UInt32>(-1 - r)).vert2);
        else
            contours.emplace_back();
    }
    return contours;
}

void Indices(Writer& writer, const std::vector<Int32>& indices) {
    writer.StartArray();
    for (Int32 i : indices)
        writer.Int(i);
    writer.EndArray();
}

} // namespace

Modeler::MeshBody ReadBody(const Node& node) {
    ObjectReader members(node);
    Modeler::MeshBody body;
    if (auto box = members.Optional("box"))
        body = Box(*box);
    else
        body = VerticesAndFaces(members);
    if (auto color = members.Optional("color")) {
        if (color->Array().Size() != 3)
            color->Fail("a colour is three numbers [red, green, blue]");
        body.SetSurfaceColor({color->Item(0).Number(), color->Item(1).Number(), color->Item(2).Number()});
    }
    members.Finish();
    return body;
}

void WriteBody(Writer& writer, const Modeler::MeshBody& body) {
    writer.StartObject();
    Key(writer, "vertices");
    writer.StartArray();
    for (UInt32 i = 0; i < body.GetVertexCount(); ++i) {
        const auto& v = body.GetConstVertex(i);
        Point3D(writer, v.x, v.y, v.z);
    }
    writer.EndArray();
    Key(writer, "faces");
    writer.StartArray();
    for (UInt32 p = 0; p < body.GetPolygonCount(); ++p) {
        const auto& polygon = body.GetConstPolygon(p);
        std::vector<std::vector<Int32>> contours = ContoursOf(body, polygon);
        // The short form has no place for a status or a second contour, so it serves only a single
        // contour with status 0.
        if (contours.size() == 1 && polygon.status == 0) {
            Indices(writer, contours.front());
            continue;
        }
        writer.StartObject();
        Key(writer, "contours");
        writer.StartArray();
        for (const auto& contour : contours)
            Indices(writer, contour);
        writer.EndArray();
        if ((polygon.status & kHiddenPolygon) != 0) {
            Key(writer, "hidden");
            writer.Bool(true);
        }
        writer.EndObject();
    }
    writer.EndArray();
    if (body.HasSurfaceColor()) {
        const auto& color = body.GetSurfaceColor();
        Key(writer, "color");
        // Point3D serves here just to write three numbers; ReadBody takes them back in the order
        // red, green, blue.
        Point3D(writer, color.red, color.green, color.blue);
    }
    writer.EndObject();
}

} // namespace ProjectFile
