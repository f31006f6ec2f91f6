#include "ProjectGenerator.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace TavroTest {

namespace {

constexpr double kExteriorThickness = 0.3;
// Below(4) indexes this array in two places in MakePlan; a change of its length must change both.
constexpr double kInteriorThicknesses[] = {0.1, 0.15, 0.2, 0.25};
constexpr double kSlabThickness = 0.25;
// Below(8) in MakePlan picks from these, so the count and that bound must stay equal.
const char* const kRoomKinds[] = {"Living", "Kitchen", "Bedroom", "Bath",
                                  "Office", "Storage", "Hall",    "Dining"};

// The standard fixes the engine's numbers but not its distributions: these conversions are ours.
class Random {
public:
    explicit Random(unsigned seed) : engine(seed) {}
    // The engine yields 32-bit values, so dividing by 2^32 gives a fraction from 0 up to, but not
    // including, 1: a draw of 2147483648 gives 0.5, and Between(0.8, 1.2) then returns 1.0.
    double Between(double low, double high) { return low + (high - low) * (engine() / 4294967296.0); }
    // n must be positive; the result lies in 0 to n - 1.
    int Below(int n) { return static_cast<int>(engine() % static_cast<unsigned>(n)); }
    double Sign() { return Below(2) == 0 ? 1.0 : -1.0; }

private:
    std::mt19937 engine;
};

double Round(double value) {
    double rounded = std::round(value * 1e6) / 1e6;
    // A value such as -4e-7 rounds to negative zero, which compares equal to 0.0 and is replaced
    // here, because the JSON writer would print it as -0.0.
    return rounded == 0.0 ? 0.0 : rounded; // no -0
}

API_Coord Point(double x, double y) {
    API_Coord point {};
    point.x = Round(x);
    point.y = Round(y);
    return point;
}

// The plan every story repeats. Line j runs at y[j]; row r of rooms lies between lines r and r+1,
// its k+1 cross walls run from bottomX[r][i] on line r to topX[r][i] on line r+1.
struct Plan {
    int k = 0;
    std::vector<double> y;
    std::vector<double> lineThickness;
    std::vector<std::vector<double>> bottomX, topX, wallThickness;
    std::vector<std::string> roomKinds; // row by row
    double width = 0.0;

    // Where line j is split into its k walls: at the cross walls that start on it (the last line:
    // that end on it). The cross walls of the other side meet it in T-junctions where they differ.
    std::vector<double> Splits(int j) const { return j < k ? bottomX[j] : topX[k - 1]; }
};

// Draws are consumed in sequence: room sizes, line thicknesses, the rows, then room kinds. Adding
// or moving one changes what is drawn after it for a given seed. shape.rooms must be at least 1,
// since Splits reads row k - 1.
Plan MakePlan(const ProjectShape& shape) {
    Random random(shape.seed);
    const int k = shape.rooms;
    const double size = shape.roomSize;
    Plan plan;
    plan.k = k;
    std::vector<double> x(1, 0.0);
    plan.y.assign(1, 0.0);
    for (int i = 0; i < k; ++i) {
        // Each boundary builds on the already rounded one before it, so with a positive roomSize
        // the positions rise strictly and later code can rely on their order.
        x.push_back(Round(x.back() + size * random.Between(0.8, 1.2)));
        plan.y.push_back(Round(plan.y.back() + size * random.Between(0.8, 1.2)));
    }
    plan.width = x.back();
    for (int j = 0; j <= k; ++j)
        plan.lineThickness.push_back(j == 0 || j == k ? kExteriorThickness
                                                      : kInteriorThicknesses[random.Below(4)]);

    // Odd rows are shifted by 0.2 to 0.25 room sizes; cross walls of even rows lean by 0.05 to 0.1 at
    // their top end, one in five. The shift and the lean never cancel, so no T-junction falls
    // nearly onto a wall's end.
    bool leaning = false;
    for (int r = 0; r < k; ++r) {
        // One shift serves the whole row, so only its first and last rooms change width. With size
        // 4 the shift is 0.8 to 1.0 m either way and columns are at least 3.2 m wide, which leaves
        // those two rooms at least 2.2 m between wall centres.
        const double shift = r % 2 == 1 ? random.Sign() * size * random.Between(0.2, 0.25) : 0.0;
        std::vector<double> bottom, top, thickness;
        for (int i = 0; i <= k; ++i) {
            // The two outer walls take neither shift nor lean, so the facade stays straight and
            // every line's splits start at 0 and end at plan.width.
            if (i == 0 || i == k) {
                bottom.push_back(x[i]);
                top.push_back(x[i]);
                thickness.push_back(kExteriorThickness);
                continue;
            }
            const double begin = Round(x[i] + shift);
            double end = begin;
            if (r % 2 == 0 && random.Below(5) == 0) {
                end = Round(begin + random.Sign() * size * random.Between(0.05, 0.1));
                leaning = true;
            }
            bottom.push_back(begin);
            top.push_back(end);
            thickness.push_back(kInteriorThicknesses[random.Below(4)]);
        }
        plan.bottomX.push_back(bottom);
        plan.topX.push_back(top);
        plan.wallThickness.push_back(thickness);
    }
    // Guarantees an oblique wall when no draw produced one: the first inner cross wall of row 0
    // leans right by 0.1 room sizes. With k = 1, index 1 is the outer wall, so nothing is moved.
    if (!leaning && k >= 2)
        plan.topX[0][1] = Round(plan.topX[0][1] + 0.1 * size);
    for (int n = 0; n < k * k; ++n)
        plan.roomKinds.push_back(kRoomKinds[random.Below(8)]);
    return plan;
}

// The x at height c of the line through the cross wall (x0, y0) -> (x1, y1) moved sideways by
// `offset` (positive: to the right of its direction).
double OffsetX(double x0, double y0, double x1, double y1, double offset, double c) {
    // The line is moved along its right-hand normal (dy, -dx) / length, then followed to height c;
    // dy must not be zero. For a wall from (0, 0) to (3, 4) and offset 0.1, the moved line passes
    // (0.08, -0.06) and crosses height 0 at 0.08 + 0.06 * 3 / 4 = 0.125.
    const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
    const double px = x0 + dy / length * offset, py = y0 - dx / length * offset;
    return px + (c - py) * dx / dy;
}

// project->shape must be set before the call, because the wall height comes from it.
void AddStory(const Plan& plan, int story, GeneratedProject* project) {
    const int k = plan.k;
    const double height = project->shape.storyHeight;
    // Index of this story's first wall. With k = 4 a story holds 5 * 4 horizontal and 4 * 5 cross
    // walls, so story 1 starts at 40 and its cross walls at 60.
    const std::size_t first = project->walls.size();
    auto addWall = [&](API_Coord begin, API_Coord end, double thickness, bool exterior) {
        GeneratedWall wall;
        // Numbering continues across stories, which keeps ids unique within the project.
        wall.id = "W" + std::to_string(project->walls.size() + 1);
        wall.story = story;
        wall.begin = begin;
        wall.end = end;
        wall.thickness = thickness;
        wall.height = height;
        wall.exterior = exterior;
        project->walls.push_back(wall);
    };
    for (int j = 0; j <= k; ++j) {
        const std::vector<double> splits = plan.Splits(j);
        for (int m = 0; m < k; ++m)
            addWall(Point(splits[m], plan.y[j]), Point(splits[m + 1], plan.y[j]), plan.lineThickness[j],
                    j == 0 || j == k);
    }
    const std::size_t crossWalls = project->walls.size();
    for (int r = 0; r < k; ++r)
        for (int i = 0; i <= k; ++i)
            addWall(Point(plan.bottomX[r][i], plan.y[r]), Point(plan.topX[r][i], plan.y[r + 1]),
                    plan.wallThickness[r][i], i == 0 || i == k);

    for (int r = 0; r < k; ++r)
        for (int i = 0; i < k; ++i) {
            // Zone edges lie on wall faces, not on centre lines, so half of each line's thickness
            // is taken off the room.
            const double below = plan.y[r] + plan.lineThickness[r] / 2;
            const double above = plan.y[r + 1] - plan.lineThickness[r + 1] / 2;
            // Cross walls run upwards, so a positive offset moves right, onto the inner face of
            // the left wall; the right wall needs a negative one.
            auto left = [&](double c) {
                return OffsetX(plan.bottomX[r][i], plan.y[r], plan.topX[r][i], plan.y[r + 1],
                               plan.wallThickness[r][i] / 2, c);
            };
            auto right = [&](double c) {
                return OffsetX(plan.bottomX[r][i + 1], plan.y[r], plan.topX[r][i + 1], plan.y[r + 1],
                               -plan.wallThickness[r][i + 1] / 2, c);
            };
            GeneratedZone zone;
            zone.id = "Z" + std::to_string(project->zones.size() + 1);
            zone.story = story;
            zone.name =
                plan.roomKinds[r * k + i] + " " + std::to_string(story) + "." + std::to_string(r * k + i + 1);
            // Each corner is evaluated at the height of its own horizontal edge, so beside a
            // leaning wall the bottom and top corners differ in x.
            zone.outline = {Point(left(below), below), Point(right(below), below), Point(right(above), above),
                            Point(left(above), above)};
            // A wall of the line above: the one under the zone's top-left corner.
            const std::vector<double> splits = plan.Splits(r + 1);
            const double corner = zone.outline[3].x;
            // Advances to the last split at or left of the corner, stopping at the line's final
            // wall. With splits 0, 4.9 and 8 and a corner at 4.1, m stays 0 even though the room
            // is in column 1.
            int m = 0;
            while (m + 1 < k && splits[m + 1] <= corner)
                ++m;
            // In story 1 with k = 4, room r = 1, i = 2 gets 40 + 4 + 2 = 46 below, 60 + 5 + 3 = 68
            // right and 67 left. Line r is split at this row's own cross walls, so wall i lies
            // directly below the room; the line above may be split elsewhere, hence m.
            zone.bounds[0] = static_cast<int>(first) + r * k + i;
            zone.bounds[1] = static_cast<int>(crossWalls) + r * (k + 1) + i + 1;
            zone.bounds[2] = static_cast<int>(first) + (r + 1) * k + m;
            zone.bounds[3] = static_cast<int>(crossWalls) + r * (k + 1) + i;
            project->zones.push_back(zone);
        }

    GeneratedSlab slab;
    slab.id = "S" + std::to_string(project->slabs.size() + 1);
    slab.story = story;
    // The outer walls are centred on the plan's edge, so this half thickness brings the slab out
    // to their outer faces.
    const double e = kExteriorThickness / 2;
    slab.outline = {Point(-e, -e), Point(plan.width + e, -e), Point(plan.width + e, plan.y[k] + e),
                    Point(-e, plan.y[k] + e)};
    if (story > 0) { // the stair comes up in the first room
        // This story's zones are the last k * k entries, so the zone loop must have finished
        // before this lookup.
        const std::vector<API_Coord>& room = project->zones[project->zones.size() - k * k].outline;
        // Taking the innermost corners keeps the opening inside the room even when a side wall
        // leans.
        const double x0 = std::max(room[0].x, room[3].x), x1 = std::min(room[1].x, room[2].x);
        const double y0 = room[0].y, y1 = room[3].y;
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        // Half sizes, capped for large rooms: a clear width of 3.6 gives min(1.2, 1.44) / 2 = 0.6,
        // and a clear depth of 3.6 gives min(2.6, 1.8) / 2 = 0.9.
        const double w = std::min(1.2, 0.4 * (x1 - x0)) / 2, d = std::min(2.6, 0.5 * (y1 - y0)) / 2;
        slab.holes.push_back(
            {Point(cx - w, cy - d), Point(cx - w, cy + d), Point(cx + w, cy + d), Point(cx + w, cy - d)});
    }
    slab.thickness = kSlabThickness;
    project->slabs.push_back(slab);
}

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void WritePoint(JsonWriter& json, const API_Coord& point) {
    json.StartArray();
    json.Double(point.x);
    json.Double(point.y);
    json.EndArray();
}

void WritePolygon(JsonWriter& json, const std::vector<API_Coord>& points) {
    json.StartArray();
    for (const API_Coord& point : points)
        WritePoint(json, point);
    json.EndArray();
}

// The key is written even when there are no holes, giving an empty array.
void WriteHoles(JsonWriter& json, const std::vector<std::vector<API_Coord>>& holes) {
    json.Key("holes");
    json.StartArray();
    for (const auto& hole : holes)
        WritePolygon(json, hole);
    json.EndArray();
}

// Writes members into an object that the caller has already opened and must close.
void WriteHead(JsonWriter& json, const char* type, const std::string& id, int story) {
    json.Key("type");
    json.String(type);
    json.Key("id");
    json.String(id.c_str());
    json.Key("story");
    json.Int(story);
}

} // namespace

GeneratedProject GenerateProject(const ProjectShape& shape) {
    GeneratedProject project;
    project.shape = shape;
    const Plan plan = MakePlan(shape);
    for (int story = 0; story < shape.stories; ++story) {
        // A story's position in this list equals the number its elements carry, counted from 0.
        project.stories.push_back({Round(story * shape.storyHeight),
                                   story == 0 ? "Ground floor" : "Floor " + std::to_string(story)});
        AddStory(plan, story, &project);
    }
    return project;
}

std::string ProjectFileText(const GeneratedProject& project) {
    rapidjson::StringBuffer buffer;
    JsonWriter json(buffer);
    json.StartObject();
    json.Key("project");
    json.StartObject();
    json.Key("file");
    json.Null();
    json.Key("teamwork");
    json.Bool(false);
    json.EndObject();

    json.Key("stories");
    json.StartObject();
    json.Key("list");
    json.StartArray();
    for (const GeneratedStory& story : project.stories) {
        json.StartObject();
        json.Key("level");
        json.Double(story.level);
        json.Key("name");
        json.String(story.name.c_str());
        json.EndObject();
    }
    json.EndArray();
    json.Key("active");
    json.Int(0);
    json.Key("skipNullFloor");
    json.Bool(false);
    json.EndObject();

    json.Key("elements");
    json.StartArray();
    for (const GeneratedWall& wall : project.walls) {
        json.StartObject();
        WriteHead(json, "wall", wall.id, wall.story);
        json.Key("begin");
        WritePoint(json, wall.begin);
        json.Key("end");
        WritePoint(json, wall.end);
        json.Key("thickness");
        json.Double(wall.thickness);
        json.Key("height");
        json.Double(wall.height);
        json.Key("properties");
        json.StartObject();
        json.Key("Position");
        json.String(wall.exterior ? "Exterior" : "Interior");
        json.EndObject();
        json.EndObject();
    }
    for (const GeneratedZone& zone : project.zones) {
        json.StartObject();
        WriteHead(json, "zone", zone.id, zone.story);
        json.Key("name");
        json.String(zone.name.c_str());
        json.Key("outline");
        WritePolygon(json, zone.outline);
        WriteHoles(json, zone.holes);
        json.EndObject();
    }
    for (const GeneratedSlab& slab : project.slabs) {
        json.StartObject();
        WriteHead(json, "slab", slab.id, slab.story);
        json.Key("outline");
        WritePolygon(json, slab.outline);
        WriteHoles(json, slab.holes);
        json.Key("thickness");
        json.Double(slab.thickness);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace TavroTest
