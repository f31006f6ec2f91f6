#include "RoomDetection.hpp"

#include "ElementRules.hpp"
#include "Journal.hpp"
#include "RoomGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace Model {

namespace {

// Used for refusal texts only: (1.5, 2) becomes "(1.500, 2.000)", and snprintf cuts what does not
// fit in the buffer.
std::string PointText(const API_Coord& at) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.3f, %.3f)", at.x, at.y);
    return text;
}

// Detection failures are journaled under the element creation call, because that is the name
// passed here for each of them.
GSErrCode Refuse(GSErrCode code, const std::string& why) {
    return Journal::Refuse("ACAPI_Element_Create", code, why);
}

// A wall's end: where it is, the wall's direction away from it, half its thickness there.
struct WallEnd {
    API_Coord at {};
    API_Coord direction {};
    double half;
};

// Where exactly two walls end at one point (an L), the host joins them: the crossing of their
// bodies fills the notch their square ends leave on the outer side. Nearly straight joints and
// junctions of more walls are left as they are. `bodies` holds each wall's footprint.
std::vector<RoomGeometry::Ring> CornerJoints(const std::vector<const API_WallType*>& walls,
                                             const std::vector<RoomGeometry::Ring>& bodies) {
    // Ends are grouped by their coordinates rounded to a millionth of a metre, so that tiny
    // floating-point differences do not separate them: x = 1.2345678 gives the key 1234568.
    std::map<std::pair<long long, long long>, std::vector<WallEnd>> ends;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const API_WallType* wall = walls[i];
        const RoomGeometry::Ring& body = bodies[i];
        const double length = WallLength(*wall);
        // Dividing by the length needs it to be above zero; DetectRoom passes on only such walls.
        // It also keeps walls and bodies in step, since both are read with the same index.
        const API_Coord along{(wall->endC.x - wall->begC.x) / length, (wall->endC.y - wall->begC.y) / length};
        // The thickness at endC is measured on the footprint, as the side between corners 1 and 2,
        // so a wall may be wider at one end than at the other.
        const double half1 = std::hypot(body[2].x - body[1].x, body[2].y - body[1].y) / 2.0;
        for (const WallEnd& end : {WallEnd{wall->begC, along, wall->thickness / 2.0},
                                   WallEnd{wall->endC, {-along.x, -along.y}, half1}})
            ends[{std::llround(end.at.x * 1e6), std::llround(end.at.y * 1e6)}].push_back(end);
    }
    std::vector<RoomGeometry::Ring> joints;
    for (const auto& [key, meeting] : ends) {
        if (meeting.size() != 2)
            continue;
        const WallEnd& a = meeting[0];
        const WallEnd& b = meeting[1];
        // Both directions have unit length, so det is the sine of the angle between the walls.
        // Below 0.25, about 14.5 degrees, the joint is skipped; the division by det further down
        // would throw its corners far out.
        const double det = a.direction.x * b.direction.y - a.direction.y * b.direction.x;
        if (std::fabs(det) < 0.25)
            continue;
        // The points at +-a.half from a's line and +-b.half from b's line.
        const API_Coord na{-a.direction.y, a.direction.x}, nb{-b.direction.y, b.direction.x};
        // With a along (1, 0), half 0.1, and b along (0, 1), half 0.15, meeting at (0, 0), det is
        // 1 and the corners are (-0.15, 0.1), (0.15, 0.1), (0.15, -0.1) and (-0.15, -0.1). The
        // signs change one at a time, so the ring goes round without crossing itself.
        RoomGeometry::Ring joint;
        for (auto [sa, sb] : {std::pair{1.0, 1.0}, {1.0, -1.0}, {-1.0, -1.0}, {-1.0, 1.0}}) {
            const double da = sa * a.half, db = sb * b.half;
            joint.push_back({a.at.x + (da * nb.y - db * na.y) / det, a.at.y + (na.x * db - nb.x * da) / det});
        }
        joints.push_back(joint);
    }
    return joints;
}

} // namespace

const RoomOverride* FindRoomOverride(const std::vector<RoomOverride>& rooms, const API_Coord& at,
                                     bool referenceLine) {
    constexpr double kSamePoint = 1e-6;
    for (const RoomOverride& room : rooms) {
        bool method =
            room.method == RoomOverride::Method::Both ||
            room.method == (referenceLine ? RoomOverride::Method::Reference : RoomOverride::Method::Inner);
        // The tolerance holds for each axis separately and includes its limit. The first match
        // wins, so the order of the list decides between overlapping entries.
        if (method && std::fabs(room.at.x - at.x) <= kSamePoint && std::fabs(room.at.y - at.y) <= kSamePoint)
            return &room;
    }
    return nullptr;
}

// The contours pointer must not be null; it is written only when the result is NoError.
GSErrCode DetectRoom(const Project& project, const API_ZoneType& zone,
                     std::vector<std::vector<API_Coord>>* contours) {
    const API_Coord at = zone.refPos;
    const std::string method = zone.refLineFlag ? "reference line" : "inner edge";
    // This comes before the rest because a NaN would match no override and the exact geometry
    // cannot work with it.
    if (!std::isfinite(at.x) || !std::isfinite(at.y))
        return Refuse(APIERR_IRREGULARPOLY, "the automatic zone's reference point is not finite");
    if (const RoomOverride* room = FindRoomOverride(project.rooms, at, zone.refLineFlag)) {
        if (room->fail != NoError)
            return Refuse(room->fail,
                          "the project's rooms fail the " + method + " detection at " + PointText(at));
        *contours = room->contours;
        return NoError;
    }

    // The three lists grow together, one entry per accepted wall. The pointers refer to the
    // project's own elements, which stay unchanged during the call.
    std::vector<const API_WallType*> walls;
    std::vector<RoomGeometry::Ring> footprints;
    std::vector<RoomGeometry::Segment> lines;
    const ElementStore& elements = project.Elements();
    for (const API_Guid& guid : elements.Ids()) {
        const StoredElement& element = *elements.Find(guid);
        if (element.Type() != API_WallID || element.Head().floorInd != zone.head.floorInd)
            continue;
        const API_WallType& wall = element.record.wall;
        // A wall without length or with points that are not finite has no body (the checks of
        // Create keep them out; a stored default wall has none).
        if (!(WallLength(wall) > 0.0) || !std::isfinite(WallLength(wall)) || !std::isfinite(wall.thickness))
            continue;
        std::vector<API_Coord> body = WallFootprint(wall);
        if (!std::all_of(body.begin(), body.end(),
                         [](const API_Coord& c) { return std::isfinite(c.x) && std::isfinite(c.y); }))
            continue;
        walls.push_back(&wall);
        footprints.push_back(body);
        lines.push_back({wall.begC, wall.endC});
    }
    // The joints are computed in full before the first one is appended, so footprints can grow
    // inside the loop. From here on it holds more entries than walls.
    for (RoomGeometry::Ring& joint : CornerJoints(walls, footprints))
        footprints.push_back(joint);
    // Reference line detection takes the footprints too, but only to tell whether the point is
    // inside a wall; the outline comes from the lines.
    RoomGeometry::Room room = zone.refLineFlag ? RoomGeometry::ByReferenceLines(lines, footprints, at)
                                               : RoomGeometry::ByInnerEdges(footprints, at);
    switch (room.answer) {
    case RoomGeometry::Room::Answer::InWall:
        return Refuse(APIERR_IRREGULARPOLY,
                      "the point " + PointText(at) + " is inside a wall (" + method + ")");
    case RoomGeometry::Room::Answer::Outside:
        return Refuse(APIERR_IRREGULARPOLY,
                      "no room encloses the point " + PointText(at) + " (" + method + ")");
    case RoomGeometry::Room::Answer::Found:
        break;
    }
    *contours = room.contours;
    return NoError;
}

} // namespace Model
