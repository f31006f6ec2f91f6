/*
 * Writes a set of JSON documents for a made-up building whose size the caller sets. One local
 * plan, held in constant tables, is stamped out per story and unit: UnitTransform gives the
 * placement, and the Writers send the plan's coordinates through it and append to the string of
 * their document. The documents that list units grow together in one pass, so ids such as B1-0-U1
 * agree between them. Punctuation is written by hand, so the order of calls is the JSON structure.
 */
#include "LargeBuilding.hpp"

#include <cstdio>

namespace {

struct Transform {
    double m[16];
    // Reads m row by row, with the shift in m[3], m[7] and m[11]. The last row is not used, so it
    // must be 0, 0, 0, 1 for the result to be right.
    void Apply(double x, double y, double z, double& ox, double& oy, double& oz) const {
        ox = m[0] * x + m[1] * y + m[2] * z + m[3];
        oy = m[4] * x + m[5] * y + m[6] * z + m[7];
        oz = m[8] * x + m[9] * y + m[10] * z + m[11];
    }
};

// Appends to a string it only refers to, which must outlive it. Methods return the Writer for
// chaining and add no separators between values, so callers place the commas.
class Writer {
public:
    explicit Writer(std::string& out) : out(out) {}
    Writer& Raw(const char* text) {
        out += text;
        return *this;
    }
    Writer& Num(double v) {
        char buffer[32];
        // Ten significant digits without trailing zeros: 8000 comes out as 8000, so indices and
        // levels can go through here as well. Values must be finite, as JSON has no form for inf
        // or nan.
        std::snprintf(buffer, sizeof buffer, "%.10g", v);
        out += buffer;
        return *this;
    }
    // Adds quotes but escapes nothing, so the text must hold no quotes, backslashes or control
    // characters.
    Writer& Str(const std::string& s) {
        out += '"';
        out += s;
        out += '"';
        return *this;
    }
    Writer& Point(const Transform& t, double x, double y, double z) {
        double gx, gy, gz;
        t.Apply(x, y, z, gx, gy, gz);
        return Raw("[").Num(gx).Raw(",").Num(gy).Raw(",").Num(gz).Raw("]");
    }
    Writer& Matrix(const Transform& t) {
        Raw("[");
        for (int i = 0; i < 16; ++i)
            (i ? Raw(",") : *this).Num(t.m[i]);
        return Raw("]");
    }
    // Writes a rectangle as a closed polyline, with the first corner repeated at the end. Going
    // counterclockwise in local coordinates, it comes out clockwise under a mirroring transform.
    Writer& Ring(const Transform& t, double x0, double y0, double x1, double y1) {
        Raw("{\"type\":\"polygon\",\"polylines\":[{\"type\":\"polyline\",\"points\":[");
        Point(t, x0, y0, 0).Raw(",").Point(t, x1, y0, 0).Raw(",").Point(t, x1, y1, 0).Raw(",");
        Point(t, x0, y1, 0).Raw(",").Point(t, x0, y0, 0);
        return Raw("]}]}");
    }
    Writer& Guide(const char* source, double width) {
        return Raw("{\"source\":\"")
            .Raw(source)
            .Raw("\",\"geometry\":{\"type\":\"simple\",\"width\":")
            .Num(width)
            .Raw("}}");
    }

private:
    std::string& out;
};

// Vertices 0 to 7 go around the unit's outline, and 8 and 9 lie on the inner line y = 4000. kEdges
// refers to them by position, so reordering them breaks the graph.
const double kVertices[10][2] = {{0, 0},       {2500, 0}, {4500, 0}, {8000, 0},    {8000, 4000},
                                 {8000, 8000}, {0, 8000}, {0, 4000}, {2500, 4000}, {4500, 4000}};
struct Edge {
    int a, b;
    const char* source;
    double width;
};
// Edges 0 to 7 form the outline, 8 to 10 the line y = 4000, and 11 and 12 the walls between the
// lower rooms. With 13 edges and 10 vertices this encloses 13 - 10 + 1 = 4 faces, one per entry of
// kRooms. The loops below use literal counts, so a table can't grow without them.
const Edge kEdges[13] = {{0, 1, "story-plan", 200}, {1, 2, "story-plan", 200}, {2, 3, "story-plan", 200},
                         {3, 4, "unit-plan", 200},  {4, 5, "unit-plan", 200},  {5, 6, "facade", 300},
                         {6, 7, "facade", 300},     {7, 0, "facade", 300},     {7, 8, "unit-plan", 100},
                         {8, 9, "unit-plan", 100},  {9, 4, "unit-plan", 100},  {1, 8, "unit-plan", 100},
                         {2, 9, "unit-plan", 100}};
struct Door {
    const char* suffix;
    const char* type;
    double x, y, dx, dy;
    const char* definition;
};
// Each position lies on an edge of the plan, and (dx, dy) is a unit vector pointing into the room
// beyond: D2 sits on x = 2500 and points left into the bathroom.
const Door kDoors[4] = {{"D1", "door", 3500, 0, 0, 1, "door900"},
                        {"D2", "door", 2500, 2800, -1, 0, "door700"},
                        {"D3", "door", 4500, 2800, 1, 0, "swing"},
                        {"O1", "opening", 3500, 4000, 0, 1, "open"}};
struct Piece {
    const char* suffix;
    const char* templateId;
    double x, y, dx, dy;
};
// The template ids must also appear in the templates table further down, or an instance would
// refer to nothing.
const Piece kFurniture[5] = {{"F1", "ft-bed-double", 6250, 1500, 0, 1},
                             {"F2", "ft-wardrobe", 6250, 3650, 0, -1},
                             {"F3", "ft-wc", 1250, 3600, 0, -1},
                             {"F4", "ft-sofa-3", 2000, 7400, 0, -1},
                             {"F5", "ft-table-4", 6000, 6000, 1, 0}};
struct Room {
    const char* suffix;
    const char* spaceType;
    double x0, y0, x1, y1;
};
// The rectangles tile the 8000 x 8000 unit without gaps: 10 + 8 + 14 + 32 = 64 million. Their
// space types must match ids in the project text.
const Room kRooms[4] = {{"S1", "bathroom", 0, 0, 2500, 4000},
                        {"S2", "hall", 2500, 0, 4500, 4000},
                        {"S3", "bedroom", 4500, 0, 8000, 4000},
                        {"S4", "living", 0, 4000, 8000, 8000}};

// Four units fill a block 16000 wide: the lowest bit of the index picks the row, the next one
// mirroring, and index / 4 the block. Index 6 gives the lower row of block 1, mirrored, so x =
// 32000 - local x and the unit spans 24000 to 32000.
Transform UnitTransform(int story, int index) {
    const double z = story * 3000.0;
    const double y = 2000.0 + (index % 2) * 10000.0;
    const double pairX = (index / 4) * 16000.0;
    if ((index / 2) % 2 == 0)
        return {{1, 0, 0, pairX, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1}};
    return {{-1, 0, 0, pairX + 16000.0, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1}}; // mirrored neighbour
}

} // namespace

LargeBuildingTexts GenerateLargeBuilding(int storyCount, int unitsPerStory) {
    LargeBuildingTexts t;
    Writer stories(t.stories), units(t.units), transitions(t.transitions), furniture(t.furniture);
    Writer spaces(t.spaces), zoneUnits(t.zoneUnits);
    // Rounds up to whole blocks of four units: five units give (5 + 3) / 4 = 2 blocks, so 32000.
    const double length = ((unitsPerStory + 3) / 4) * 16000.0;
    const Transform identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    stories.Raw("[");
    units.Raw("[");
    transitions.Raw("[");
    furniture.Raw("[");
    spaces.Raw("[");
    zoneUnits.Raw("{\"value\":[");
    // The units of all stories share one flat array, so the comma depends on the first unit
    // overall; u starts at 0 again on each story.
    bool firstUnit = true;
    for (int s = 0; s < storyCount; ++s) {
        const std::string storyId = "B1-" + std::to_string(s);
        const double z = s * 3000.0;
        Transform lift = identity;
        lift.m[11] = z;
        if (s)
            stories.Raw(",");
        stories.Raw("{\"id\":").Str(storyId).Raw(",\"buildingId\":\"B1\",\"level\":").Num(s);
        // This outline lies 150 outside the centre polygon on all sides, half the 300 width of the
        // facade guides below.
        stories.Raw(",\"height\":3000,\"heightOffset\":")
            .Num(z)
            .Raw(",\"polygon\":")
            .Ring(lift, -150, -150, length + 150, 20150);
        stories.Raw(",\"centerPolygon\":").Ring(lift, 0, 0, length, 20000);
        stories.Raw(
            ",\"wallGuides\":{\"edgeGraph\":{\"edges\":[[0,1],[1,2],[2,3],[3,0],[4,5],[6,7]],\"vertices\":[");
        stories.Point(lift, 0, 0, 0)
            .Raw(",")
            .Point(lift, length, 0, 0)
            .Raw(",")
            .Point(lift, length, 20000, 0)
            .Raw(",");
        stories.Point(lift, 0, 20000, 0).Raw(",");
        // The corridor walls along the entrance side of each row of units.
        stories.Point(lift, 0, 2000, 0).Raw(",").Point(lift, length, 2000, 0).Raw(",");
        stories.Point(lift, 0, 12000, 0).Raw(",").Point(lift, length, 12000, 0).Raw("]},\"guides\":{");
        // Keys are the positions in the edge list above: 0 to 3 are the outline, 4 and 5 the
        // corridor walls.
        for (int g = 0; g < 4; ++g)
            stories.Raw(g ? ",\"" : "\"").Num(g).Raw("\":").Guide("facade", 300);
        for (int g = 4; g < 6; ++g)
            stories.Raw(",\"").Num(g).Raw("\":").Guide("story-plan", 200);
        stories.Raw("}},\"globalTransform\":").Matrix(lift).Raw("}");

        for (int u = 0; u < unitsPerStory; ++u) {
            const std::string unitId = storyId + "-U" + std::to_string(u + 1);
            const Transform m = UnitTransform(s, u);
            const bool mirrored = m.m[0] < 0;
            if (!firstUnit) {
                units.Raw(",");
                transitions.Raw(",");
                furniture.Raw(",");
                spaces.Raw(",");
                zoneUnits.Raw(",");
            }
            firstUnit = false;

            units.Raw("{\"id\":")
                .Str(unitId)
                .Raw(",\"storyId\":")
                .Str(storyId)
                .Raw(",\"planTemplateId\":\"PT-A\"");
            units.Raw(",\"polygon\":")
                .Ring(m, 0, 0, 8000, 8000)
                .Raw(",\"wallGuides\":{\"edgeGraph\":{\"edges\":[");
            for (int e = 0; e < 13; ++e)
                units.Raw(e ? ",[" : "[").Num(kEdges[e].a).Raw(",").Num(kEdges[e].b).Raw("]");
            units.Raw("],\"vertices\":[");
            for (int v = 0; v < 10; ++v)
                (v ? units.Raw(",") : units).Point(m, kVertices[v][0], kVertices[v][1], 0);
            units.Raw("]},\"guides\":{");
            for (int e = 0; e < 13; ++e)
                units.Raw(e ? ",\"" : "\"").Num(e).Raw("\":").Guide(kEdges[e].source, kEdges[e].width);
            units.Raw("}},\"boundsWallGuideSegments\":[");
            // The first corner is repeated so that k + 1 stays valid for the last side. The
            // sources follow the same order: bottom, right, top, left.
            const double corners[5][2] = {{0, 0}, {8000, 0}, {8000, 8000}, {0, 8000}, {0, 0}};
            const char* sides[4] = {"story-plan", "unit-plan", "facade", "facade"};
            for (int k = 0; k < 4; ++k) {
                units.Raw(k ? ",{\"source\":\"" : "{\"source\":\"").Raw(sides[k]);
                units.Raw("\",\"lineSegment\":{\"type\":\"line_segment\",\"points\":[");
                units.Point(m, corners[k][0], corners[k][1], 0)
                    .Raw(",")
                    .Point(m, corners[k + 1][0], corners[k + 1][1], 0);
                units.Raw("]},\"geometry\":{\"type\":\"simple\",\"width\":200}}");
            }
            units.Raw("],\"globalTransform\":").Matrix(m).Raw("}");

            for (int d = 0; d < 4; ++d) {
                const Door& door = kDoors[d];
                // The door's local y axis points along its direction and its local x axis a
                // quarter turn clockwise from that. For D2, with direction (-1, 0), local x
                // becomes (0, 1) and local y (-1, 0).
                Transform frame{
                    {door.dy, door.dx, 0, door.x, -door.dx, door.dy, 0, door.y, 0, 0, 1, 0, 0, 0, 0, 1}};
                Transform centre{};
                // Multiplies unit by door frame, so a point passes through the door frame first
                // and then the unit's placement. D1 at x = 3500 lands at 16000 - 3500 = 12500 in
                // the mirrored unit of the first block.
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c) {
                        double sum = 0;
                        for (int k = 0; k < 4; ++k)
                            sum += m.m[r * 4 + k] * frame.m[k * 4 + c];
                        centre.m[r * 4 + c] = sum;
                    }
                if (d)
                    transitions.Raw(",");
                transitions.Raw("{\"id\":")
                    .Str(unitId + "-" + door.suffix)
                    .Raw(",\"type\":\"")
                    .Raw(door.type);
                transitions.Raw("\",\"location\":").Point(m, door.x, door.y, 0);
                // A direction must not be shifted, so only the sign of x is applied; y is the same
                // in mirrored units. D2's -1 becomes 1 there.
                transitions.Raw(",\"direction\":[").Num(m.m[0] * door.dx).Raw(",").Num(door.dy).Raw(",0]");
                transitions.Raw(mirrored ? ",\"isFlipped\":true" : ",\"isFlipped\":false");
                transitions.Raw(",\"definitionId\":\"")
                    .Raw(door.definition)
                    .Raw("\",\"scale\":1,\"unitId\":")
                    .Str(unitId);
                transitions.Raw(",\"storyId\":")
                    .Str(storyId)
                    .Raw(",\"transforms\":{\"frontSide\":")
                    .Matrix(centre);
                transitions.Raw(",\"backSide\":").Matrix(centre).Raw(",\"center\":").Matrix(centre).Raw("}}");
            }
            for (int f = 0; f < 5; ++f) {
                const Piece& piece = kFurniture[f];
                if (f)
                    furniture.Raw(",");
                furniture.Raw("{\"id\":")
                    .Str(unitId + "-" + piece.suffix)
                    .Raw(",\"type\":\"plan_object_instance\"");
                furniture.Raw(",\"location\":").Point(m, piece.x, piece.y, 0);
                furniture.Raw(",\"direction\":[").Num(m.m[0] * piece.dx).Raw(",").Num(piece.dy).Raw(",0]");
                furniture.Raw(mirrored ? ",\"isFlipped\":true" : ",\"isFlipped\":false");
                furniture.Raw(",\"objectType\":\"furniture\",\"planObjectTemplateId\":\"")
                    .Raw(piece.templateId);
                furniture.Raw("\",\"storyId\":").Str(storyId).Raw(",\"unitId\":").Str(unitId).Raw("}");
            }
            for (int r = 0; r < 4; ++r) {
                const Room& room = kRooms[r];
                if (r)
                    spaces.Raw(",");
                spaces.Raw("{\"id\":")
                    .Str(unitId + "-" + room.suffix)
                    .Raw(",\"spaceTypeId\":\"")
                    .Raw(room.spaceType);
                spaces.Raw("\",\"unitId\":")
                    .Str(unitId)
                    .Raw(",\"polygon\":")
                    .Ring(m, room.x0, room.y0, room.x1, room.y1);
                // The label sits at the rectangle's centre: (1250, 2000) for S1, which is (1250,
                // 4000) in the first unit of a story.
                spaces.Raw(",\"labelPosition\":")
                    .Point(m, (room.x0 + room.x1) / 2, (room.y0 + room.y1) / 2, 0)
                    .Raw("}");
            }
            zoneUnits.Raw("{\"id\":").Str(unitId).Raw(",\"storyId\":").Str(storyId);
            zoneUnits.Raw(",\"polygon\":").Ring(m, 0, 0, 8000, 8000).Raw("}");
        }
    }
    // With no stories or units these still close valid empty arrays. zoneUnits was opened as an
    // object around its array, so it needs the extra brace.
    stories.Raw("]");
    units.Raw("]");
    transitions.Raw("]");
    furniture.Raw("]");
    spaces.Raw("]");
    zoneUnits.Raw("]}");

    t.furnitureTemplates = "[";
    const char* templates[5][2] = {{"ft-bed-double", "Double Bed 160"},
                                   {"ft-sofa-3", "Sofa 3-Seat"},
                                   {"ft-table-4", "Dining Table 4"},
                                   {"ft-wc", "WC Wall-Hung"},
                                   {"ft-wardrobe", "Wardrobe 120"}};
    for (int i = 0; i < 5; ++i) {
        // Starting from a std::string makes the + signs join text, which two plain literals can't
        // do. All templates share one 1600 x 2000 rectangle centred on the origin.
        t.furnitureTemplates +=
            std::string(i ? "," : "") + "{\"id\":\"" + templates[i][0] + "\",\"name\":\"" + templates[i][1] +
            "\",\"objectType\":\"furniture\",\"tags\":[\"generated\"],\"visibility\":\"public\","
            "\"shape2d\":[{\"type\":\"polyline\",\"points\":[[-800,-1000,0],[800,-1000,0],"
            "[800,1000,0],[-800,1000,0],[-800,-1000,0]]}]}";
    }
    t.furnitureTemplates += "]";
    t.project =
        "{\"id\":\"P-0001\",\"spaceTypes\":["
        "{\"id\":\"living\",\"class\":\"Residential\",\"color\":\"#F2C94C\",\"displayName\":\"Living Room\"},"
        "{\"id\":\"bedroom\",\"class\":\"Residential\",\"color\":\"#9B51E0\",\"displayName\":\"Bedroom\"},"
        "{\"id\":\"bathroom\",\"class\":\"Residential\",\"color\":\"#2D9CDB\",\"displayName\":\"Bathroom\"},"
        "{\"id\":\"hall\",\"class\":\"Circulation\",\"color\":\"#BDBDBD\",\"displayName\":\"Hall\"}]}";
    return t;
}
