#include "ElementRules.hpp"

#include <cmath>

namespace Model {

namespace {

bool Finite(const API_Coord& c) {
    return std::isfinite(c.x) && std::isfinite(c.y);
}

GSErrCode Refused(std::string* why, GSErrCode code, const std::string& reason) {
    *why = reason;
    return code;
}

GSErrCode CheckWall(const API_WallType& wall, std::string* why) {
    if (!Finite(wall.begC) || !Finite(wall.endC))
        return Refused(why, APIERR_BADPARS, "the wall's points are not finite");
    if (WallLength(wall) < 1e-6)
        return Refused(why, APIERR_BADPARS, "the wall has no length");
    if (!(wall.thickness > 0.0) || !std::isfinite(wall.thickness))
        return Refused(why, APIERR_BADPARS, "the wall's thickness is not positive");
    if (!(wall.height > 0.0) || !std::isfinite(wall.height))
        return Refused(why, APIERR_BADPARS, "the wall's height is not positive");
    return NoError;
}

GSErrCode CheckDoor(const Project& project, const API_DoorType& door, std::string* why) {
    const StoredElement* owner = project.Elements().Find(door.owner);
    if (owner == nullptr || owner->Type() != API_WallID)
        return Refused(why, APIERR_BADID, "the door's owner wall does not exist");
    double length = WallLength(owner->record.wall);
    if (!std::isfinite(door.objLoc) || door.objLoc < 0.0 || door.objLoc > length)
        return Refused(why, APIERR_BADPARS,
                       "the door's position " + std::to_string(door.objLoc) + " is off its wall (length " +
                           std::to_string(length) + ")");
    if (door.openingBase.libInd != 0 && !project.library.HasIndex(door.openingBase.libInd))
        return Refused(why, APIERR_BADINDEX, "the door's library part index is unknown");
    return NoError;
}

GSErrCode CheckObject(const Project& project, const API_ObjectType& object, std::string* why) {
    if (!project.library.HasIndex(object.libInd))
        return Refused(why, APIERR_BADINDEX,
                       "the object's library part index " + std::to_string(object.libInd) + " is unknown");
    if (!Finite(object.pos) || !std::isfinite(object.angle))
        return Refused(why, APIERR_BADPARS, "the object's position is not finite");
    return NoError;
}

GSErrCode CheckLabel(const Project& project, const API_LabelType& label, std::string* why) {
    if (label.parent != APINULLGuid && !project.Elements().Contains(label.parent))
        return Refused(why, APIERR_BADID, "the label's parent element does not exist");
    return NoError;
}

} // namespace

bool IsKnownType(API_ElemTypeID type) {
    switch (type) {
    case API_WallID:
    case API_SlabID:
    case API_ZoneID:
    case API_LabelID:
    case API_DoorID:
    case API_ObjectID:
    case API_LineID:
    case API_PolyLineID:
    case API_MeshID:
    case API_MorphID:
    case API_HotlinkID:
        return true;
    default:
        return false;
    }
}

bool HasPolygon(API_ElemTypeID type) {
    return HasAreaPolygon(type) || type == API_PolyLineID;
}

bool HasAreaPolygon(API_ElemTypeID type) {
    return type == API_SlabID || type == API_ZoneID || type == API_MeshID;
}

API_Polygon* PolygonOf(API_Element& element) {
    switch (element.header.type.typeID) {
    case API_SlabID:
        return &element.slab.poly;
    case API_ZoneID:
        return &element.zone.poly;
    case API_MeshID:
        return &element.mesh.poly;
    case API_PolyLineID:
        return &element.polyLine.poly;
    default:
        return nullptr;
    }
}

double WallLength(const API_WallType& wall) {
    return std::hypot(wall.endC.x - wall.begC.x, wall.endC.y - wall.begC.y);
}

std::vector<API_Coord> WallFootprint(const API_WallType& wall) {
    const double length = WallLength(wall);
    if (!(length > 0.0))
        return {};
    const double half0 = wall.thickness / 2.0;
    const double half1 =
        wall.type == APIWtyp_Trapez && std::isfinite(wall.thickness1) && wall.thickness1 >= 0.0
            ? wall.thickness1 / 2.0
            : half0;
    // The unit normal to the left of begC -> endC.
    const double nx = -(wall.endC.y - wall.begC.y) / length, ny = (wall.endC.x - wall.begC.x) / length;
    return {{wall.begC.x - nx * half0, wall.begC.y - ny * half0},
            {wall.endC.x - nx * half1, wall.endC.y - ny * half1},
            {wall.endC.x + nx * half1, wall.endC.y + ny * half1},
            {wall.begC.x + nx * half0, wall.begC.y + ny * half0}};
}

GSErrCode CheckElement(const Project& project, const API_Element& element, const API_ElementMemo* memo,
                       std::string* why) {
    API_ElemTypeID type = element.header.type.typeID;
    if (!IsKnownType(type))
        return Refused(why, APIERR_BADELEMENTTYPE,
                       "element type " + std::to_string(type) + " is not supported");
    if (!project.stories.Exists(element.header.floorInd))
        return Refused(why, APIERR_BADINDEX,
                       "story " + std::to_string(element.header.floorInd) + " does not exist");
    switch (type) {
    case API_WallID:
        return CheckWall(element.wall, why);
    case API_DoorID:
        return CheckDoor(project, element.door, why);
    case API_ObjectID:
        return CheckObject(project, element.object, why);
    case API_LabelID:
        return CheckLabel(project, element.label, why);
    case API_LineID:
        if (!Finite(element.line.begC) || !Finite(element.line.endC))
            return Refused(why, APIERR_BADPARS, "the line's points are not finite");
        return NoError;
    case API_HotlinkID:
        return Refused(why, APIERR_BADID, "the hotlink instance's node does not exist");
    default:
        break;
    }
    if (HasPolygon(type)) {
        bool automaticZone = type == API_ZoneID && !element.zone.manual;
        if (automaticZone)
            return NoError;
        API_Element copy = element;
        return CheckPolygonMemo(*PolygonOf(copy), memo, HasAreaPolygon(type), why);
    }
    return NoError;
}

} // namespace Model
