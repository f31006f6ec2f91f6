/*
 * Reads points, polylines, polygons, meshes, transforms and wall guides from JSON values into
 * their records. Vertex lists skip unreadable points, and VertexRenumbering carries the resulting
 * shift over to the faces and edges that refer to them, so indices can be mapped only after the
 * vertices are read. A polyline or polygon instead stops at its first bad element. Most records
 * are filled in place, so a reader that returns false may leave one partly filled.
 */
#include "Data/PlanTemplateParser.hpp"
#include "Data/ReaderSupport.hpp"

#include <utility>

using namespace ReaderSupport;

namespace {

// Unreadable vertices are left out of a vertex list; this maps the indices of the JSON list to
// those of the kept vertices, so that edges and faces still name the vertices they named.
class VertexRenumbering {
public:
    // Kept and Dropped must be called once per JSON element, in ascending order, because each
    // pushes the entry for its own index. For a list of good, bad, good, Dropped(1) makes [0, -1]
    // and Kept(2) adds 2 - 1 = 1, giving [0, -1, 1].
    void Kept(UIndex jsonIndex) {
        if (!newIndexOf.IsEmpty())
            newIndexOf.Push(static_cast<Int32>(jsonIndex - dropped));
    }
    void Dropped(UIndex jsonIndex) {
        // The first drop creates the table and fills in the earlier vertices, which keep their
        // numbers. The -1 pushed below makes it non-empty even when the very first vertex is
        // dropped.
        if (newIndexOf.IsEmpty()) {
            newIndexOf.SetCapacity(jsonIndex + 1);
            for (UIndex i = 0; i < jsonIndex; ++i)
                newIndexOf.Push(static_cast<Int32>(i));
        }
        newIndexOf.Push(-1);
        ++dropped;
    }
    // False when the index names a left-out vertex; indices outside the JSON list stay as they are.
    bool Map(int& index) const {
        // Negative indices are tested before the cast to unsigned. Since out-of-range indices pass
        // through unchanged, a true result does not mean the index names an existing vertex. With
        // the table [0, -1, 1], 2 becomes 1, 1 is refused and 7 stays 7.
        if (newIndexOf.IsEmpty() || index < 0 || static_cast<UIndex>(index) >= newIndexOf.GetSize())
            return true;
        if (newIndexOf[static_cast<UIndex>(index)] < 0)
            return false;
        index = newIndexOf[static_cast<UIndex>(index)];
        return true;
    }

private:
    GS::Array<Int32> newIndexOf; // empty while no vertex was left out
    UIndex dropped = 0;
};

// Whether ParsePoint3D takes the value. Lists of points reserve room only for the points they
// will keep, so that junk elements claim no memory.
bool IsPoint3D(const rapidjson::Value& value) {
    // The size test must come first, since the elements are read by position. The conditions have
    // to match those of ParsePoint3D, or the reserved room no longer fits the points kept.
    return value.IsArray() && value.Size() >= 3 && value[0].IsNumber() && value[1].IsNumber() &&
           value[2].IsNumber();
}

// Counts first, then reads. The renumbering counts from the start of this array, so the mapped
// indices fit a vertices list that is empty on entry.
void ReadVertices(const rapidjson::Value& array, GS::Array<TavroPoint3D>& vertices,
                  VertexRenumbering& renumbering) {
    USize kept = 0;
    // IsPoint3D logs nothing, so each bad element is reported only once, by ParsePoint3D in the
    // second pass.
    for (const auto& item : array.GetArray())
        kept += IsPoint3D(item) ? 1 : 0;
    vertices.SetCapacity(vertices.GetSize() + kept);
    UIndex index = 0;
    for (const auto& item : array.GetArray()) {
        TavroPoint3D point;
        if (PlanTemplateParser::ParsePoint3D(item, point)) {
            vertices.Push(point);
            renumbering.Kept(index);
        } else {
            renumbering.Dropped(index);
        }
        ++index;
    }
}

// The members of an array when all are 32-bit integers.
bool ReadIndexList(const rapidjson::Value& array, GS::Array<int>& indices) {
    // All members are checked before the first is stored, so a refused list adds nothing to
    // indices.
    for (const auto& item : array.GetArray())
        if (!item.IsInt())
            return false;
    indices.SetCapacity(array.Size());
    for (const auto& item : array.GetArray())
        indices.Push(item.GetInt());
    return true;
}

// Stops at the first left-out vertex, when earlier indices may already be rewritten. After false
// the list must be thrown away: ParseMesh drops the face and ParseWallGuides clears the edge.
bool MapIndices(GS::Array<int>& indices, const VertexRenumbering& renumbering) {
    for (int& index : indices)
        if (!renumbering.Map(index))
            return false;
    return true;
}

} // namespace

bool PlanTemplateParser::ParsePoint3D(const rapidjson::Value& value, TavroPoint3D& point) {
    if (!value.IsArray()) {
        Warn("Point3D parsing failed: value is not an array");
        return false;
    }
    if (value.Size() < 3) {
        Warn(GS::UniString::Printf("Point3D parsing failed: array has %u elements, expected at least 3",
                                   value.Size()));
        return false;
    }
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        if (!value[i].IsNumber()) {
            Warn(GS::UniString::Printf("Point3D parsing failed: element %u is not a number", i));
            return false;
        }
    }
    // Assigned only once all three numbers are checked, so a failure leaves point untouched.
    // Further elements are ignored: [1, 2, 3, 9] gives 1, 2, 3.
    point = {value[0].GetDouble(), value[1].GetDouble(), value[2].GetDouble()};
    return true;
}

bool PlanTemplateParser::ParsePolyline(const rapidjson::Value& value, TavroPolyline& polyline) {
    if (!value.IsObject()) {
        Warn("Polyline parsing failed: value is not an object");
        return false;
    }
    if (!GetStringField(value, "type", polyline.type, true))
        return false;
    const rapidjson::Value* points = Member(value, "points");
    if (points == nullptr) {
        Warn("Polyline parsing failed: missing 'points' field");
        return false;
    }
    if (!points->IsArray()) {
        Warn("Polyline parsing failed: 'points' field is not an array");
        return false;
    }
    // The points up to the first one that fails are kept.
    USize kept = 0;
    // Counts up to the first bad point, where the loop below returns. With good, good, bad, good,
    // room is made for two points, two are stored, and the result is false at index 2.
    while (kept < points->Size() && IsPoint3D((*points)[kept]))
        ++kept;
    polyline.points.SetCapacity(polyline.points.GetSize() + kept);
    UIndex index = 0;
    for (const auto& item : points->GetArray()) {
        TavroPoint3D point;
        if (!ParsePoint3D(item, point)) {
            Warn(GS::UniString::Printf("Polyline parsing failed: invalid point at index %u", index));
            return false;
        }
        polyline.points.Push(point);
        ++index;
    }
    return true;
}

bool PlanTemplateParser::ParsePolygon(const rapidjson::Value& value, TavroPolygon& polygon) {
    if (!value.IsObject()) {
        Warn("Polygon parsing failed: value is not an object");
        return false;
    }
    if (!GetStringField(value, "type", polygon.type, true))
        return false;
    const rapidjson::Value* polylines = Member(value, "polylines");
    if (polylines == nullptr) {
        Warn("Polygon parsing failed: missing 'polylines' field");
        return false;
    }
    if (!polylines->IsArray()) {
        Warn("Polygon parsing failed: 'polylines' field is not an array");
        return false;
    }
    // Only polylines read whole are kept, so no cut-off ring reaches a builder.
    UIndex index = 0;
    for (const auto& item : polylines->GetArray()) {
        // The polyline is read directly into its new place in the list, so a failed one has to be
        // popped again. Polylines before it stay and later ones are not read: good, bad, good
        // leaves one polyline and returns false.
        if (!ParsePolyline(item, polygon.polylines.PushNew())) {
            polygon.polylines.Pop();
            Warn(GS::UniString::Printf("Polygon parsing failed: invalid polyline at index %u", index));
            return false;
        }
        ++index;
    }
    return true;
}

// The number of points is not checked here, so a segment may have none or more than two. Points
// before a bad one remain in segment when this returns false.
bool PlanTemplateParser::ParseLineSegment(const rapidjson::Value& value, TavroPolyline& segment) {
    if (!value.IsObject() || !GetStringField(value, "type", segment.type, true))
        return false;
    const rapidjson::Value* points = ArrayMember(value, "points");
    if (points == nullptr)
        return false;
    for (const auto& item : points->GetArray()) {
        TavroPoint3D point;
        if (!ParsePoint3D(item, point))
            return false;
        segment.points.Push(point);
    }
    return true;
}

bool PlanTemplateParser::ParseMultiPolygon(const rapidjson::Value& value, TavroMultiPolygon& multiPolygon) {
    if (!value.IsObject() || !GetStringField(value, "type", multiPolygon.type, true))
        return false;
    // Polygons that ParsePolygon refuses are left out without failing the whole, so true means
    // only that the type was read.
    AppendEach(ArrayMember(value, "polygons"), multiPolygon.polygons, ParsePolygon);
    return true;
}

bool PlanTemplateParser::ParseMesh(const rapidjson::Value& value, TavroMesh& mesh) {
    if (!value.IsObject() || !GetStringField(value, "type", mesh.type, true))
        return false;
    // Filled by ReadVertices and used for the faces, so the vertices must be read first, wherever
    // they stand in the JSON. Without a vertex array it stays empty and face indices are kept as
    // written.
    VertexRenumbering renumbering;
    if (const rapidjson::Value* vertices = ArrayMember(value, "vertices"))
        ReadVertices(*vertices, mesh.vertices, renumbering);
    if (const rapidjson::Value* faces = ArrayMember(value, "faces")) {
        // A face with a member that is no integer, or that uses a left-out vertex, is left out.
        for (const auto& item : faces->GetArray()) {
            GS::Array<int> face;
            // If vertex 1 was left out, the face [0, 2, 3] is stored as [0, 1, 2], while [0, 1, 2]
            // is dropped. Neither the length of a face nor the upper limit of its indices is
            // checked.
            if (item.IsArray() && ReadIndexList(item, face) && MapIndices(face, renumbering))
                mesh.faces.Push(std::move(face));
        }
    }
    return true;
}

bool PlanTemplateParser::ParseTransform(const rapidjson::Value& value, TavroTransform& transform) {
    if (!value.IsArray() || value.Size() != 16)
        return false;
    // Collected apart from the record, so a non-number halfway through leaves transform unchanged.
    // The size check above keeps i within the 16 places; the numbers are stored in the order of
    // the JSON list.
    std::array<double, 16> m;
    std::size_t i = 0;
    for (const auto& item : value.GetArray()) {
        if (!item.IsNumber())
            return false;
        m[i++] = item.GetDouble();
    }
    transform.m = m;
    return true;
}

bool PlanTemplateParser::ParseWallGuideGeometry(const rapidjson::Value& value, WallGuideGeometry& geometry) {
    if (!value.IsObject() || !GetStringField(value, "type", geometry.type, true))
        return false;
    // Optional: without a usable width the geometry keeps the one it came with and still counts as
    // read.
    GetNumberField(value, "width", geometry.width, false);
    return true;
}

bool PlanTemplateParser::ParseBoundsWallGuideSegment(const rapidjson::Value& value,
                                                     BoundsWallGuideSegment& segment) {
    if (!value.IsObject())
        return false;
    GetStringField(value, "source", segment.source, false);
    const rapidjson::Value* lineSegment = Member(value, "lineSegment");
    if (lineSegment == nullptr || !ParseLineSegment(*lineSegment, segment.lineSegment))
        return false;
    const rapidjson::Value* geometry = Member(value, "geometry");
    // Both the line segment and the geometry are needed. A bad source alone does not reject the
    // segment.
    return geometry != nullptr && ParseWallGuideGeometry(*geometry, segment.geometry);
}

// Any object gives true, even when it has neither an edge graph nor guides.
bool PlanTemplateParser::ParseWallGuides(const rapidjson::Value& value, WallGuides& wallGuides) {
    if (!value.IsObject())
        return false;
    if (const rapidjson::Value* graph = ObjectMember(value, "edgeGraph")) {
        // Edges already in the record were numbered for an earlier list, so the mapping below
        // starts from here and leaves them alone.
        const UIndex firstEdge = wallGuides.edges.GetSize();
        if (const rapidjson::Value* edges = ArrayMember(*graph, "edges")) {
            // Guides are found by an edge's position, so an unreadable edge keeps its place as an
            // empty list, which is no usable pair.
            wallGuides.edges.SetCapacity(firstEdge + edges->Size());
            for (const auto& item : edges->GetArray()) {
                GS::Array<int> edge;
                if (!(item.IsArray() && item.Size() == 2 && ReadIndexList(item, edge)))
                    edge.Clear();
                wallGuides.edges.Push(std::move(edge));
            }
        }
        VertexRenumbering renumbering;
        if (const rapidjson::Value* vertices = ArrayMember(*graph, "vertices"))
            ReadVertices(*vertices, wallGuides.vertices, renumbering);
        // Runs after the vertices are read, because the edges were stored with their JSON indices.
        // If vertex 1 was left out, the edges [0, 2], [1, 3], [2, 3] become [0, 1], [], [1, 2],
        // and each keeps its position.
        for (UIndex i = firstEdge; i < wallGuides.edges.GetSize(); ++i)
            if (!MapIndices(wallGuides.edges[i], renumbering))
                wallGuides.edges[i].Clear();
    }
    if (const rapidjson::Value* guides = ObjectMember(value, "guides")) {
        for (const auto& member : guides->GetObject()) {
            // Skipped before the name is added, so a non-object entry does not use up its name and
            // a later object of the same name is still stored.
            if (!member.value.IsObject())
                continue;
            // The first guide of a name stays; a later one is still read for its warnings.
            const GS::UniString key = JsonText::ToUniString(member.name);
            // Takes the values of a repeated name and is discarded at the end of the pass, so the
            // stored guide does not change.
            WallGuide later;
            WallGuide* guide = &later;
            if (wallGuides.guides.Add(key, WallGuide()))
                guide = wallGuides.guides.GetPtr(key);
            // The guide is already in the table at this point. It stays there with default values
            // even when its source or geometry cannot be read.
            const rapidjson::Value& entry = member.value;
            // Checked by hand instead of through GetStringField, so a source of the wrong kind is
            // passed over without a warning.
            if (const rapidjson::Value* source = Member(entry, "source");
                source != nullptr && source->IsString())
                guide->source = JsonText::ToUniString(*source);
            if (const rapidjson::Value* geometry = ObjectMember(entry, "geometry")) {
                // The width is read only after a valid type; otherwise the guide keeps its default
                // width.
                if (GetStringField(*geometry, "type", guide->geometry.type, true))
                    GetNumberField(*geometry, "width", guide->geometry.width, false);
            }
        }
    }
    return true;
}
