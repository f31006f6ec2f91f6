/*
 * Checks the PlanTemplateParser functions that read single JSON values: fields, points, polylines,
 * polygons, transforms, meshes and wall guides. Each test parses a small JSON text, calls one
 * reader and compares the result, the output object and often the exact warnings. The readers
 * differ in what they do with a bad element: some stop, some skip it and some leave an empty
 * place, and the tests fix that choice for each. Where elements are dropped, the tests also check
 * that indices still name the right vertices.
 */
#include "DataTestSupport.hpp"

namespace {

using namespace DataTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using FieldReaders = ReaderTest;
using GeometryReaders = ReaderTest;
using P = PlanTemplateParser;

// One call of a field reader: the JSON object, whether the field is required, the expected return
// value and the expected warning without its common prefix.
struct FieldCase {
    const char* json;
    bool required;
    bool result;
    const char* warning; // nullptr: none
};

// Runs one field reader over a table of cases. expected runs parallel to cases and must have an
// entry for each, since it is indexed by the same i. Every case starts from the same initial
// value, so an expected value equal to it shows that the reader left the output alone.
template <typename T, typename Read>
void RunFieldCases(const std::vector<FieldCase>& cases, T initial, Read read, std::vector<T> expected) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const FieldCase& c = cases[i];
        // Without this reset the warnings of earlier cases would still be in the report and the
        // comparison with one line would fail.
        HostDriver::ResetHost();
        rapidjson::Document doc = Json(c.json);
        T out = initial;
        EXPECT_EQ(read(doc, out, c.required), c.result) << c.json;
        EXPECT_EQ(out, expected[i]) << c.json;
        std::vector<std::string> lines;
        for (const auto& line : HostDriver::ReportLines())
            lines.push_back(line.text);
        if (c.warning == nullptr)
            EXPECT_THAT(lines, IsEmpty()) << c.json;
        else
            EXPECT_THAT(lines, ElementsAre(std::string("[WARNING] PlanTemplateParser: ") + c.warning))
                << c.json;
    }
}

// A field that is present but of the wrong kind returns false and warns even when it is optional,
// and null counts as a wrong kind rather than as missing. A missing field is an error when
// required; when optional, it returns true without a warning and keeps the caller's value.
TEST_F(FieldReaders, AcceptTheirKindAndWarnOtherwise) {
    RunFieldCases<bool>({{"{\"f\":true}", true, true, nullptr},
                         {"{\"f\":1}", false, false, "Field 'f' is not a boolean (expected boolean)"},
                         {"{\"f\":null}", false, false, "Field 'f' is not a boolean (expected boolean)"},
                         {"{}", true, false, "Missing required boolean field: 'f'"},
                         {"{}", false, true, nullptr}},
                        false,
                        [](auto& doc, bool& out, bool req) { return P::GetBoolField(doc, "f", out, req); },
                        {true, false, false, false, false});
    RunFieldCases<double>(
        {{"{\"height\":3000}", true, true, nullptr},
         {"{\"height\":-2.5e3}", true, true, nullptr},
         {"{\"height\":\"3000\"}", false, false, "Field 'height' is not a number (expected number)"},
         {"{}", true, false, "Missing required number field: 'height'"}},
        7.0, [](auto& doc, double& out, bool req) { return P::GetNumberField(doc, "height", out, req); },
        {3000.0, -2500.0, 7.0, 7.0});
    // The bounds are those of a 32-bit signed integer: -2147483648 is accepted, and 2147483648 is
    // one too large. RapidJSON stores 2.0 and 1e3 as doubles, so both are refused although their
    // values are whole.
    RunFieldCases<Int32>(
        {{"{\"level\":-2147483648}", true, true, nullptr},
         {"{\"level\":2.0}", false, false, "Field 'level' is not an integer (expected integer)"},
         {"{\"level\":1e3}", false, false, "Field 'level' is not an integer (expected integer)"},
         {"{\"level\":2147483648}", false, false, "Field 'level' is not an integer (expected integer)"},
         {"{}", true, false, "Missing required integer field: 'level'"}},
        7, [](auto& doc, Int32& out, bool req) { return P::GetIntField(doc, "level", out, req); },
        {-2147483648, 7, 7, 7, 7});
    RunFieldCases<GS::UniString>(
        {{"{\"storyId\":\"S1\"}", false, true, nullptr},
         {"{\"storyId\":5}", false, false, "Field 'storyId' is not a string (expected string)"},
         {"{}", true, false, "Missing required string field: 'storyId'"}},
        GS::UniString("default"),
        [](auto& doc, GS::UniString& out, bool req) { return P::GetStringField(doc, "storyId", out, req); },
        {GS::UniString("S1"), GS::UniString("default"), GS::UniString("default")});
}

// A point needs at least three numbers and ignores further ones, so [1.5,-2,3,4] is read as (1.5,
// -2, 3).
TEST_F(GeometryReaders, PointsAreThreeNumbers) {
    struct Case {
        const char* json;
        bool result;
        const char* warning;
        TavroPoint3D point;
    };
    const Case cases[] = {
        {"[1,2,3]", true, nullptr, {1.0, 2.0, 3.0}},
        {"[1.5,-2,3,4]", true, nullptr, {1.5, -2.0, 3.0}},
        {"[1,2]", false, "Point3D parsing failed: array has 2 elements, expected at least 3", {9, 9, 9}},
        {"{\"x\":1}", false, "Point3D parsing failed: value is not an array", {9, 9, 9}},
        {"[1,\"2\",3]", false, "Point3D parsing failed: element 1 is not a number", {9, 9, 9}},
        {"[1,2,null]", false, "Point3D parsing failed: element 2 is not a number", {9, 9, 9}},
    };
    for (const auto& c : cases) {
        HostDriver::ResetHost();
        // The nines reveal partial writes. In [1,"2",3] the first element is good, yet x is still
        // 9 afterwards, so the output is written after all three elements have been checked.
        TavroPoint3D point{9, 9, 9};
        EXPECT_EQ(P::ParsePoint3D(Json(c.json), point), c.result) << c.json;
        EXPECT_EQ(point.x, c.point.x) << c.json;
        EXPECT_EQ(point.y, c.point.y) << c.json;
        EXPECT_EQ(point.z, c.point.z) << c.json;
        if (c.warning == nullptr)
            EXPECT_THAT(ReportTexts(), IsEmpty()) << c.json;
        else
            EXPECT_THAT(ReportTexts(),
                        ElementsAre(std::string("[WARNING] PlanTemplateParser: ") + c.warning));
    }
}

// Reading a polygon stops at the first bad polyline. In the three-polyline case the second has a
// short point, so the result is false and one polyline remains; the good third one is not added.
// The half-read second polyline is not kept either. An empty list of points or polylines is valid.
TEST_F(GeometryReaders, PolygonsKeepOnlyPolylinesReadWhole) {
    struct Case {
        const char* json;
        bool result;
        USize polylines;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {R"({"type":"polygon","polylines":[{"type":"polyline","points":[]}]})", true, 1, {}},
        {R"({"type":"polygon","polylines":[]})", true, 0, {}},
        {R"({"type":"polygon","polylines":[{"type":"polyline","points":[[0,0,0]]},
                                           {"type":"polyline","points":[[0,0,0],[1,2]]},
                                           {"type":"polyline","points":[[0,0,0]]}]})",
         false,
         1,
         {"Point3D parsing failed: array has 2 elements, expected at least 3",
          "Polyline parsing failed: invalid point at index 1",
          "Polygon parsing failed: invalid polyline at index 1"}},
        {R"({"type":"polygon","polylines":[{"type":"polyline"}]})",
         false,
         0,
         {"Polyline parsing failed: missing 'points' field",
          "Polygon parsing failed: invalid polyline at index 0"}},
        {R"({"type":"polygon","polylines":[{"type":"polyline","points":{}}]})",
         false,
         0,
         {"Polyline parsing failed: 'points' field is not an array",
          "Polygon parsing failed: invalid polyline at index 0"}},
        {R"({"type":"polygon","polylines":[{"points":[]}]})",
         false,
         0,
         {"Missing required string field: 'type'", "Polygon parsing failed: invalid polyline at index 0"}},
        {R"({"type":"polygon","polylines":[7]})",
         false,
         0,
         {"Polyline parsing failed: value is not an object",
          "Polygon parsing failed: invalid polyline at index 0"}},
        {R"({"type":"polygon"})", false, 0, {"Polygon parsing failed: missing 'polylines' field"}},
        {R"({"type":"polygon","polylines":{}})",
         false,
         0,
         {"Polygon parsing failed: 'polylines' field is not an array"}},
        {R"([])", false, 0, {"Polygon parsing failed: value is not an object"}},
    };
    for (const auto& c : cases) {
        HostDriver::ResetHost();
        TavroPolygon polygon;
        EXPECT_EQ(P::ParsePolygon(Json(c.json), polygon), c.result) << c.json;
        EXPECT_EQ(polygon.polylines.GetSize(), c.polylines) << c.json;
        std::vector<std::string> expected;
        for (const auto& w : c.warnings)
            expected.push_back("[WARNING] PlanTemplateParser: " + w);
        // The order matters: the innermost reader warns first and each caller adds its own line,
        // as in point, polyline, polygon.
        EXPECT_EQ(ReportTexts(), expected) << c.json;
    }
}

// Lists must grow with what is read and not with the length of the JSON array, which here is above
// 5000 in both texts.
TEST_F(GeometryReaders, PolylinesClaimRoomOnlyForThePointsTheyKeep) {
    const std::string json = R"({"type":"polyline","points":[[0,0,0],[1,0,0])" + Repeat(",0", 5000) + "]}";
    TavroPolyline polyline;
    // The first zero is no point, so reading fails there, but the two points before it stay in the
    // output. A caller that wants whole polylines has to discard the object on false, as the
    // polygon cases above expect.
    EXPECT_FALSE(P::ParsePolyline(Json(json.c_str()), polyline));
    EXPECT_EQ(polyline.points.GetSize(), 2u);
    EXPECT_LE(polyline.points.GetCapacity(), 2u);

    const std::string polylines =
        R"({"type":"polygon","polylines":[{"type":"polyline","points":[]})" + Repeat(",{}", 5000) + "]}";
    TavroPolygon polygon;
    EXPECT_FALSE(P::ParsePolygon(Json(polylines.c_str()), polygon));
    EXPECT_EQ(polygon.polylines.GetSize(), 1u);
    EXPECT_LE(polygon.polylines.GetCapacity(), 2u);
}

// These readers are mostly silent about failure. The report is compared once at the end and holds
// four lines for all the calls, so the bad transforms and two of the three bad segments add
// nothing.
TEST_F(GeometryReaders, LineSegmentsMultiPolygonsAndTransforms) {
    TavroPolyline segment;
    // The type has to be there, but its text is not compared, and a segment may have more than two
    // points.
    EXPECT_TRUE(
        P::ParseLineSegment(Json(R"({"type":"anything","points":[[0,0,0],[1,0,0],[2,0,0]]})"), segment));
    EXPECT_EQ(segment.points.GetSize(), 3u);
    for (const char* bad :
         {"[]", R"({"type":"line_segment"})", R"({"type":"line_segment","points":[[0,0]]})"}) {
        TavroPolyline failed;
        EXPECT_FALSE(P::ParseLineSegment(Json(bad), failed)) << bad;
    }

    TavroMultiPolygon multi;
    // Unlike a polygon with its polylines, a multi-polygon skips bad members and goes on: the
    // second polygon and the 7 are dropped with a warning each, and the result is still true.
    EXPECT_TRUE(P::ParseMultiPolygon(
        Json(R"({"type":"multi","polygons":[{"type":"polygon","polylines":[]},{"type":"polygon"},7]})"),
        multi));
    EXPECT_EQ(multi.polygons.GetSize(), 1u);
    TavroMultiPolygon noPolygons;
    // A 'polygons' member that is no array counts as an empty list, while a missing type in the
    // next call is a failure.
    EXPECT_TRUE(P::ParseMultiPolygon(Json(R"({"type":"multi","polygons":{}})"), noPolygons));
    EXPECT_FALSE(P::ParseMultiPolygon(Json(R"({"polygons":[]})"), noPolygons));

    const TavroTransform identity;
    // A transform takes exactly 16 numbers, so 15 and 17 both fail. The third text has a string at
    // index 3 after three good numbers and must still leave the identity untouched.
    for (const char* bad : {"[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0]", "[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1,0]",
                            "[1,0,0,\"5\",0,1,0,0,0,0,1,0,0,0,0,1]", "{}"}) {
        TavroTransform transform;
        EXPECT_FALSE(P::ParseTransform(Json(bad), transform)) << bad;
        EXPECT_EQ(transform.m, identity.m) << bad;
    }
    TavroTransform mirrored;
    // The rows are written out in order, so the translation (16000, 2000, 3000) ends up at indices
    // 3, 7 and 11.
    EXPECT_TRUE(P::ParseTransform(Json("[-1,0,0,16000, 0,1,0,2000, 0,0,1,3000, 0,0,0,1]"), mirrored));
    EXPECT_EQ(mirrored.m[0], -1.0);
    EXPECT_EQ(mirrored.m[3], 16000.0);
    EXPECT_EQ(mirrored.m[11], 3000.0);
    EXPECT_THAT(ReportTexts(),
                ElementsAre("[WARNING] PlanTemplateParser: Point3D parsing failed: array has 2 "
                            "elements, expected at least 3",
                            "[WARNING] PlanTemplateParser: Polygon parsing failed: missing 'polylines' field",
                            "[WARNING] PlanTemplateParser: Polygon parsing failed: value is not an object",
                            "[WARNING] PlanTemplateParser: Missing required string field: 'type'"));
}

// Dropping an unreadable vertex moves the later ones up, so face indices have to be rewritten.
// Here vertex 1 is dropped, 2 becomes 1 and 3 becomes 2, which turns [0,2,3] into {0,1,2}.
TEST_F(GeometryReaders, MeshFacesKeepNamingTheirVertices) {
    TavroMesh mesh;
    ASSERT_TRUE(P::ParseMesh(Json(R"({"type":"mesh","vertices":[[0,0,0],[1,2],[1,1,1],[2,2,2]],
                                      "faces":[[0,2,3],[],5,[0,1,2],[2,"x"],[3,9]]})"),
                             mesh));
    ASSERT_EQ(mesh.vertices.GetSize(), 3u);
    EXPECT_EQ(mesh.vertices[1].x, 1.0);
    // [0,1,2] uses the dropped vertex and [2,"x"] is no index list; [3,9] keeps its unknown 9.
    ASSERT_EQ(mesh.faces.GetSize(), 3u);
    EXPECT_EQ(mesh.faces[0], (GS::Array<int>{0, 1, 2}));
    // The empty face is kept as it is; the 5 after it is no array and is dropped, so faces do not
    // keep their positions.
    EXPECT_TRUE(mesh.faces[1].IsEmpty());
    // 3 becomes 2, and 9 names no vertex in the text and passes through unchanged. A face index
    // can therefore lie outside the vertex list, and code that uses it has to check the range.
    EXPECT_EQ(mesh.faces[2], (GS::Array<int>{2, 9}));
    EXPECT_FALSE(P::ParseMesh(Json(R"({"vertices":[]})"), mesh));
}

// An edge must be a pair of integers. Anything else leaves an empty array in its place rather than
// being removed, so edge 3 is still edge 3 after two bad ones before it.
TEST_F(GeometryReaders, WallGuideEdgesKeepTheirPositions) {
    WallGuides guides;
    ASSERT_TRUE(P::ParseWallGuides(Json(R"({"edgeGraph":{
        "edges":[[0,1],[1],[2,3,4],[1,2],[0,"1"],[0,3]],
        "vertices":[[0,0,0],[1000,0,0],[1000,1000,0],[0,1000,0]]}})"),
                                   guides));
    ASSERT_EQ(guides.edges.GetSize(), 6u);
    EXPECT_EQ(guides.edges[0], (GS::Array<int>{0, 1}));
    EXPECT_TRUE(guides.edges[1].IsEmpty());
    EXPECT_TRUE(guides.edges[2].IsEmpty());
    EXPECT_EQ(guides.edges[3], (GS::Array<int>{1, 2}));
    EXPECT_TRUE(guides.edges[4].IsEmpty());
    EXPECT_EQ(guides.edges[5], (GS::Array<int>{0, 3}));

    // An unreadable vertex leaves out the edges that use it and shifts no other index.
    WallGuides renumbered;
    // The edges come before the vertices in this text, yet they are rewritten by which vertices
    // were readable, so the order of the two members must not matter. Vertex 1 is dropped: [0,2]
    // becomes {0,1}, [1,2] becomes empty, [2,3] becomes {1,2} and [3,7] becomes {2,7}.
    ASSERT_TRUE(P::ParseWallGuides(Json(R"({"edgeGraph":{"edges":[[0,2],[1,2],[2,3],[3,7]],
                                            "vertices":[[0,0,0],[1],[2,0,0],[3,0,0]]}})"),
                                   renumbered));
    ASSERT_EQ(renumbered.vertices.GetSize(), 3u);
    ASSERT_EQ(renumbered.edges.GetSize(), 4u);
    EXPECT_EQ(renumbered.edges[0], (GS::Array<int>{0, 1}));
    EXPECT_TRUE(renumbered.edges[1].IsEmpty());
    EXPECT_EQ(renumbered.edges[2], (GS::Array<int>{1, 2}));
    EXPECT_EQ(renumbered.edges[3], (GS::Array<int>{2, 7}));
}

// RapidJSON keeps repeated member names, so the parser has to choose between them: of the two
// guides named "0" the facade one with width 300 wins. The string under "3" is no guide and is
// skipped silently, which leaves three.
TEST_F(GeometryReaders, WallGuideTableKeepsTheFirstOfAName) {
    WallGuides guides;
    ASSERT_TRUE(P::ParseWallGuides(Json(R"({"guides":{
        "0":{"source":"facade","geometry":{"type":"simple","width":300}},
        "0":{"source":"unit-plan","geometry":{"type":"simple","width":100}},
        "1":{"source":7,"geometry":{"width":250}},
        "2":{"geometry":{"type":"arc","width":"wide"}},
        "3":"not a guide"}})"),
                                   guides));
    // A text without an edgeGraph is accepted and gives no edges.
    EXPECT_TRUE(guides.edges.IsEmpty());
    ASSERT_EQ(guides.guides.GetSize(), 3u);
    EXPECT_EQ(guides.guides[GS::UniString("0")].source, GS::UniString("facade"));
    EXPECT_EQ(guides.guides[GS::UniString("0")].geometry.width, 300.0);
    const WallGuide& noType = guides.guides[GS::UniString("1")];
    EXPECT_TRUE(noType.source.IsEmpty());
    EXPECT_EQ(noType.geometry.type, GS::UniString("simple"));
    // The width of 250 is not taken over: without a type the geometry is given up before its width
    // is read, and both members keep their defaults. The guide itself stays in the table.
    EXPECT_EQ(noType.geometry.width, 0.0);
    EXPECT_EQ(guides.guides[GS::UniString("2")].geometry.type, GS::UniString("arc"));
    // Here the type was read before the width failed, so "arc" stays and the width alone keeps its
    // default.
    EXPECT_EQ(guides.guides[GS::UniString("2")].geometry.width, 0.0);
    EXPECT_THAT(ReportTexts(),
                ElementsAre("[WARNING] PlanTemplateParser: Missing required string field: 'type'",
                            "[WARNING] PlanTemplateParser: Field 'width' is not a number (expected number)"));
    EXPECT_FALSE(P::ParseWallGuides(Json("[]"), guides));
}

// The line and the geometry are required, and the geometry needs its type; the source is optional.
// Missing members fail without a report line, so five cases leave two warnings.
TEST_F(GeometryReaders, BoundsSegmentsNeedLineAndGeometry) {
    // A member without surrounding braces, to be joined into the objects below.
    const char* line = R"("lineSegment":{"type":"line_segment","points":[[0,0,0],[1000,0,0]]})";
    struct Case {
        std::string json;
        bool result;
    };
    const Case cases[] = {
        {std::string("{\"source\":\"facade\",") + line + ",\"geometry\":{\"type\":\"simple\",\"width\":300}}",
         true},
        {std::string("{\"source\":3,") + line + ",\"geometry\":{\"type\":\"simple\"}}", true},
        {std::string("{") + line + "}", false},
        {"{\"geometry\":{\"type\":\"simple\"}}", false},
        {std::string("{") + line + ",\"geometry\":{\"width\":300}}", false},
    };
    for (const auto& c : cases) {
        BoundsWallGuideSegment segment;
        EXPECT_EQ(P::ParseBoundsWallGuideSegment(Json(c.json.c_str()), segment), c.result) << c.json;
    }
    BoundsWallGuideSegment read;
    ASSERT_TRUE(P::ParseBoundsWallGuideSegment(Json(cases[0].json.c_str()), read));
    EXPECT_EQ(read.source, GS::UniString("facade"));
    EXPECT_EQ(read.lineSegment.points.GetSize(), 2u);
    EXPECT_EQ(read.geometry.width, 300.0);
    EXPECT_THAT(ReportTexts(),
                ElementsAre("[WARNING] PlanTemplateParser: Field 'source' is not a string (expected string)",
                            "[WARNING] PlanTemplateParser: Missing required string field: 'type'"));
}

} // namespace
