/*
 * Sorts the walls selected in the host into the story outlines sent by the page and answers with
 * JSON text. GetStoryWalls drives the work: the argument is parsed into polygons, the selected
 * walls become millimetre segments, each segment is tested against the outlines, and the resulting
 * groups are written out. Groups refer to walls by index, so the segment list must stay unchanged
 * from grouping until the answer is written. Outline and wall coordinates are compared as they
 * come, so both must be in millimetres from the same origin.
 */
#include "Commands/StoryWallCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Commands/SelectedElements.hpp"
#include "Core/Logger.hpp"
#include "Data/JsonText.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "HashTable.hpp"

#include <cmath>

namespace JSCommands {

namespace {

const GS::UniString kTag("StoryWallCommands");
// Already finished JSON, which GetStoryWalls returns as it stands without using the writer.
const char* const kNoWallText =
    "{\"success\":false,\"error\":\"No wall elements selected. Please select at least one wall.\"}";
constexpr double kMillimetresPerMetre = 1000.0;

using Outline = GS::Array<std::pair<double, double>>;

struct StoryPolygon {
    GS::UniString id;
    Outline points;
};

struct WallSegment {
    double beginX = 0.0;
    double beginY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    double thickness = 0.0;
};

// The walls of one story id (or "unassigned"), by their index in the segment list.
struct StoryGroup {
    GS::UniString id;
    GS::Array<UIndex> walls;
};

// Gives null for an absent member. The value passed in must be a JSON object, which callers check
// first, and the returned pointer is good only while the parsed document lives.
const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The outline of a story: the "points" of the first of its exterior polygon's "polylines"; point
// entries that are not arrays starting with two numbers are left out.
bool ReadOutline(const rapidjson::Value& exteriorPolygon, Outline& outline) {
    const rapidjson::Value* polylines = Member(exteriorPolygon, "polylines");
    // The order of these tests matters: element 0 may be read only once the value is known to be a
    // non-empty array.
    if (polylines == nullptr || !polylines->IsArray() || polylines->Empty() || !(*polylines)[0].IsObject())
        return false;
    const rapidjson::Value* points = Member((*polylines)[0], "points");
    if (points == nullptr || !points->IsArray() || points->Empty())
        return false;
    for (const auto& point : points->GetArray()) {
        if (!point.IsArray() || point.Size() < 2 || !point[0].IsNumber() || !point[1].IsNumber())
            continue;
        outline.Push({point[0].GetDouble(), point[1].GetDouble()});
    }
    // True says only that a non-empty point list was found. Skipped entries may have left the
    // outline short or empty, so ReadStories counts the points itself.
    return true;
}

// Expects an array. Entries without a string id or a usable outline are dropped without a message,
// and the rest keep their order, which StoryOf relies on when outlines overlap.
GS::Array<StoryPolygon> ReadStories(const rapidjson::Value& stories) {
    GS::Array<StoryPolygon> polygons;
    for (const auto& story : stories.GetArray()) {
        if (!story.IsObject())
            continue;
        const rapidjson::Value* id = Member(story, "id");
        const rapidjson::Value* exterior = Member(story, "exteriorPolygon");
        if (id == nullptr || !id->IsString() || exterior == nullptr || !exterior->IsObject())
            continue;
        StoryPolygon polygon;
        polygon.id = JsonText::ToUniString(*id);
        // Three points are the least that can enclose an area. A list of four entries with two
        // malformed ones leaves two points, so that story is dropped.
        if (ReadOutline(*exterior, polygon.points) && polygon.points.GetSize() >= 3)
            polygons.Push(polygon);
    }
    return polygons;
}

// Run on the converted segment, so it also catches values that overflowed when scaled to
// millimetres.
bool IsFinite(const WallSegment& s) {
    return std::isfinite(s.beginX) && std::isfinite(s.beginY) && std::isfinite(s.endX) &&
           std::isfinite(s.endY) && std::isfinite(s.thickness);
}

// A wall 0.3 thick from (1, 2) to (4, 2) in metres becomes 300 thick from (1000, 2000) to (4000,
// 2000). Only the end points are taken, so a curved wall is handled as the straight line between
// them.
WallSegment SegmentOf(const API_WallType& wall) {
    return {wall.begC.x * kMillimetresPerMetre, wall.begC.y * kMillimetresPerMetre,
            wall.endC.x * kMillimetresPerMetre, wall.endC.y * kMillimetresPerMetre,
            wall.thickness * kMillimetresPerMetre};
}

// The id of the first outline that holds the wall's midpoint, begin or end (in that order), else
// "unassigned".
GS::UniString StoryOf(const WallSegment& wall, const GS::Array<StoryPolygon>& stories) {
    const std::pair<double, double> probes[] = {
        {(wall.beginX + wall.endX) / 2.0, (wall.beginY + wall.endY) / 2.0},
        {wall.beginX, wall.beginY},
        {wall.endX, wall.endY},
    };
    // Stories form the outer loop, so their order outranks the order of the probes: an earlier
    // story holding just the wall's end wins over a later one holding its midpoint.
    for (const StoryPolygon& story : stories)
        for (const auto& [x, y] : probes)
            if (StoryWallCommands::IsPointInPolygon(x, y, story.points))
                return story.id;
    return GS::UniString("unassigned");
}

// The groups in the order they got their first wall.
GS::Array<StoryGroup> GroupWalls(const GS::Array<WallSegment>& walls,
                                 const GS::Array<StoryPolygon>& stories) {
    GS::Array<StoryGroup> groups;
    // Maps an id to a position in groups, not to an address, since a push may move the elements.
    // Walls 0, 1 and 2 in stories A, B and A give A with walls 0 and 2, then B with wall 1.
    // Stories with the same id share one group.
    GS::HashTable<GS::UniString, UIndex> groupOfId;
    for (UIndex w = 0; w < walls.GetSize(); ++w) {
        const GS::UniString id = StoryOf(walls[w], stories);
        UIndex group = 0;
        if (!groupOfId.Get(id, &group)) {
            group = groups.GetSize();
            groupOfId.Add(id, group);
            groups.Push(StoryGroup{id, {}});
        }
        groups[group].walls.Push(w);
    }
    return groups;
}

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

bool WriteText(JsonWriter& writer, const GS::UniString& text) {
    const Utf8Text utf8(text);
    return writer.String(utf8.Bytes(), static_cast<rapidjson::SizeType>(utf8.Length()));
}

// Each call reports success, and the chain stops at the first refusal. With its default flags the
// writer refuses NaN and infinity, which JSON cannot express.
bool WriteSegment(JsonWriter& writer, const WallSegment& s) {
    return writer.StartObject() && writer.Key("lineSegment") && writer.StartObject() && writer.Key("type") &&
           writer.String("line_segment") && writer.Key("points") && writer.StartArray() &&
           writer.StartArray() && writer.Double(s.beginX) && writer.Double(s.beginY) && writer.EndArray() &&
           writer.StartArray() && writer.Double(s.endX) && writer.Double(s.endY) && writer.EndArray() &&
           writer.EndArray() && writer.EndObject() && writer.Key("geometry") && writer.StartObject() &&
           writer.Key("type") && writer.String("simple") && writer.Key("width") &&
           writer.Double(s.thickness) && writer.EndObject() && writer.EndObject();
}

// The answer JSON; false when the writer refuses a value.
bool WriteAnswer(const GS::Array<WallSegment>& walls, const GS::Array<StoryGroup>& groups,
                 rapidjson::StringBuffer& buffer) {
    JsonWriter writer(buffer);
    writer.SetMaxDecimalPlaces(10);
    bool ok = writer.StartObject() && writer.Key("success") && writer.Bool(true) &&
              writer.Key("storyWalls") && writer.StartArray();
    for (const StoryGroup& group : groups) {
        // Testing ok first means that after a refusal the loops run out without writing anything
        // more.
        ok = ok && writer.StartObject() && writer.Key("storyId") && WriteText(writer, group.id) &&
             writer.Key("wallCount") && writer.Int(static_cast<int>(group.walls.GetSize())) &&
             writer.Key("segments") && writer.StartArray();
        for (UIndex w : group.walls)
            ok = ok && WriteSegment(writer, walls[w]);
        ok = ok && writer.EndArray() && writer.EndObject();
    }
    // IsComplete holds only when the root object has been closed, so a partly written text is
    // never reported as good.
    return ok && writer.EndArray() && writer.EndObject() && writer.IsComplete();
}

} // namespace

bool StoryWallCommands::IsPointInPolygon(double x, double y,
                                         const GS::Array<std::pair<double, double>>& points) {
    const USize n = points.GetSize();
    // Also protects the loop below: USize is unsigned, so n - 1 would wrap round for an empty
    // list.
    if (n < 3)
        return false;
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is covered and the
    // outline need not repeat its first point.
    for (USize i = 0, j = n - 1; i < n; j = i++) {
        const auto& [xi, yi] = points[i];
        const auto& [xj, yj] = points[j];
        // Counts the edges crossed by a ray going right from the point. For the square (0,0),
        // (10,0), (10,10), (0,10) and the point (5,5), the left edge crosses at x = 0 and does not
        // count, the right edge crosses at x = 10 and flips inside to true. The first comparison
        // rejects horizontal edges, so the division never has yj equal to yi.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

GS::Array<API_Element> StoryWallCommands::GetSelectedWalls() {
    return SelectedElements(kTag, [](const API_Element& e) { return e.header.type.typeID == API_WallID; });
}

GS::Ref<JS::Base> StoryWallCommands::GetStoryWalls(GS::Ref<JS::Base> argument) {
    const GS::UniString text = JSCommandWrapper::GetStringParameter(argument);
    if (text.IsEmpty())
        return JSCommandWrapper::CreateErrorResponse(
            GS::UniString("Expected non-empty JSON parameter with story data"));

    JsonTextDocument document;
    JsonParseError parseError;
    if (!document.Parse(text, parseError))
        return JSCommandWrapper::CreateErrorResponse(GS::UniString("JSON parse error: ") +
                                                     parseError.message);
    const rapidjson::Value* storyList = JsonText::ListItems(document.Root());
    if (storyList == nullptr)
        return JSCommandWrapper::CreateErrorResponse(
            GS::UniString("Expected JSON array of stories or object with 'value' array"));
    const GS::Array<StoryPolygon> stories = ReadStories(*storyList);
    if (stories.IsEmpty())
        return JSCommandWrapper::CreateErrorResponse(
            GS::UniString("No valid stories with exterior polygons found in input"));

    // The selection is asked for only after the stories proved usable, so a bad argument is
    // answered first.
    const GS::Array<API_Element> selected = GetSelectedWalls();
    if (selected.IsEmpty())
        return GS::Ref<JS::Base>(new JS::Value(kNoWallText));

    GS::Array<WallSegment> walls;
    for (const API_Element& element : selected) {
        // The wall member may be read because GetSelectedWalls kept only elements of the wall
        // type.
        const WallSegment segment = SegmentOf(element.wall);
        if (IsFinite(segment))
            walls.Push(segment);
        else
            Logger::Warning(kTag,
                            GS::UniString("Skipped a wall with a coordinate that is not a finite number"));
    }
    // If every wall was skipped above, there are no groups and the answer is still a success, with
    // an empty storyWalls array.
    const GS::Array<StoryGroup> groups = GroupWalls(walls, stories);

    rapidjson::StringBuffer buffer;
    if (!WriteAnswer(walls, groups, buffer))
        return JSCommandWrapper::CreateErrorResponse(GS::UniString("Failed to write the story walls"));
    Logger::Info(kTag, GS::UniString::Printf(GS::UniString("Grouped %d wall(s) into %d story group(s)"),
                                             static_cast<int>(walls.GetSize()),
                                             static_cast<int>(groups.GetSize())));
    return GS::Ref<JS::Base>(new JS::Value(JsonText::ToUniString(buffer.GetString(), buffer.GetSize())));
}

} // namespace JSCommands
