#include "ElementRules.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Model {

namespace {

bool Finite(const API_Coord& c) {
    return std::isfinite(c.x) && std::isfinite(c.y);
}

bool Finite(const API_Tranmat& matrix) {
    return std::all_of(std::begin(matrix.tmx), std::end(matrix.tmx),
                       [](double v) { return std::isfinite(v); });
}

// Lets a check fail in one return statement: the reason goes out through `why`, which must not be
// null, and the code is passed back. The checks below leave `why` as it was when they succeed.
GSErrCode Refused(std::string* why, GSErrCode code, const std::string& reason) {
    *why = reason;
    return code;
}

GSErrCode CheckWall(const API_WallType& wall, std::string* why) {
    // Finite points come first because a NaN length compares false with the limit below and would
    // pass it.
    if (!Finite(wall.begC) || !Finite(wall.endC))
        return Refused(why, APIERR_BADPARS, "the wall's points are not finite");
    if (WallLength(wall) < 1e-6)
        return Refused(why, APIERR_BADPARS, "the wall has no length");
    // The negated comparison refuses NaN along with zero and negative values; isfinite adds
    // positive infinity.
    if (!(wall.thickness > 0.0) || !std::isfinite(wall.thickness))
        return Refused(why, APIERR_BADPARS, "the wall's thickness is not positive");
    if (!(wall.height > 0.0) || !std::isfinite(wall.height))
        return Refused(why, APIERR_BADPARS, "the wall's height is not positive");
    return NoError;
}

GSErrCode CheckDoor(const Project& project, const API_DoorType& door, std::string* why) {
    // The owner wall has to be in the project before its door, as its reference line gives the
    // range for the door's position.
    const StoredElement* owner = project.Elements().Find(door.owner);
    if (owner == nullptr || owner->Type() != API_WallID)
        return Refused(why, APIERR_BADID, "the door's owner wall does not exist");
    double length = WallLength(owner->record.wall);
    // Both ends are allowed: on a wall from (0, 0) to (3, 4) the length is 5, so 0 and 5 pass and
    // 5.1 is refused. NaN needs the isfinite test, since it compares false with either bound.
    if (!std::isfinite(door.objLoc) || door.objLoc < 0.0 || door.objLoc > length)
        return Refused(why, APIERR_BADPARS,
                       "the door's position " + std::to_string(door.objLoc) + " is off its wall (length " +
                           std::to_string(length) + ")");
    // Index 0 passes here without a look-up, whereas CheckObject looks up whatever index it gets.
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

// A text label's paragraphs lie in its text, and each has runs that lie in the paragraph.
GSErrCode CheckLabelText(const API_ElementMemo& memo, std::string* why) {
    // Without a paragraph handle there is nothing to compare with the text, so the label passes.
    if (memo.paragraphs == nullptr)
        return NoError;
    if (memo.textContent == nullptr)
        return Refused(why, APIERR_BADPARS, "the label's paragraphs have no text");
    auto textLength = static_cast<Int32>(memo.textContent->GetLength());
    Int32 size = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.paragraphs));
    // The handle's byte size is the only source of the paragraph count, so a remainder would mean
    // a cut-off last entry that the division below would silently drop.
    if (size % static_cast<Int32>(sizeof(API_ParagraphType)) != 0)
        return Refused(why, APIERR_BADPARS, "the paragraph handle is not a whole number of paragraphs");
    for (Int32 i = 0; i < size / static_cast<Int32>(sizeof(API_ParagraphType)); ++i) {
        const API_ParagraphType& p = (*memo.paragraphs)[i];
        std::string which = "paragraph " + std::to_string(i);
        if (p.from < 0 || p.range < 0 || p.from + p.range > textLength)
            return Refused(why, APIERR_BADPARS, which + " lies outside the label's text");
        // A null run pointer counts as 0 bytes and is refused with the same reason as an empty
        // one, so even a paragraph with range 0 needs a run.
        Int32 runBytes = p.run != nullptr ? BMGetPtrSize(reinterpret_cast<GSPtr>(p.run)) : 0;
        if (runBytes <= 0 || runBytes % static_cast<Int32>(sizeof(API_RunType)) != 0)
            return Refused(why, APIERR_BADPARS, which + " has no runs");
        for (Int32 r = 0; r < runBytes / static_cast<Int32>(sizeof(API_RunType)); ++r) {
            const API_RunType& run = p.run[r];
            // Runs are counted from the start of the text, not of the paragraph. In a paragraph
            // with from 10 and range 5, a run with from 12 and range 3 ends at 15 and fits; one
            // with from 0 is refused.
            if (run.from < p.from || run.range < 0 || run.from + run.range > p.from + p.range)
                return Refused(why, APIERR_BADPARS,
                               which + ": run " + std::to_string(r) + " lies outside it");
        }
    }
    return NoError;
}

GSErrCode CheckLabel(const Project& project, const API_Element& element, const API_ElementMemo* memo,
                     std::string* why) {
    const API_LabelType& label = element.label;
    // The null identifier stands for a label without a parent; any other parent must be in the
    // project already.
    if (label.parent != APINULLGuid && !project.Elements().Contains(label.parent))
        return Refused(why, APIERR_BADID, "the label's parent element does not exist");
    return memo != nullptr ? CheckLabelText(*memo, why) : NoError;
}

// Looks the index up among the attributes of the given type, so an index that exists under another
// type is still refused. `what` begins the reason, as in "the layer 7 does not exist".
GSErrCode CheckAttribute(const Project& project, API_AttrTypeID type, API_AttributeIndex index,
                         const char* what, std::string* why) {
    if (index != 0 && project.undoable.attributes.Find(type, index) == nullptr)
        return Refused(why, APIERR_BADINDEX,
                       std::string(what) + " " + std::to_string(index) + " does not exist");
    return NoError;
}

GSErrCode CheckStructure(const Project& project, API_ModelElemStructureType structure,
                         API_AttributeIndex buildingMaterial, API_AttributeIndex composite,
                         std::string* why) {
    // The structure decides which of the two indices counts; the other one is not looked at and
    // may hold anything.
    if (structure == API_CompositeStructure)
        return CheckAttribute(project, API_CompWallID, composite, "the composite", why);
    if (structure == API_BasicStructure)
        return CheckAttribute(project, API_BuildingMaterialID, buildingMaterial, "the building material",
                              why);
    return NoError;
}

// The attributes the element names: its layer, its building material or composite, its category.
// Index 0 names none.
GSErrCode CheckAttributes(const Project& project, const API_Element& element, std::string* why) {
    // The layer sits in the header that all types share, so it is checked before the type picks a
    // member of the record.
    if (GSErrCode err = CheckAttribute(project, API_LayerID, element.header.layer, "the layer", why))
        return err;
    switch (element.header.type.typeID) {
    case API_WallID:
        return CheckStructure(project, element.wall.modelElemStructureType, element.wall.buildingMaterial,
                              element.wall.composite, why);
    case API_SlabID:
        return CheckStructure(project, element.slab.modelElemStructureType, element.slab.buildingMaterial,
                              element.slab.composite, why);
    case API_ZoneID:
        return CheckAttribute(project, API_ZoneCatID, element.zone.catInd, "the zone category", why);
    default:
        return NoError;
    }
}

} // namespace

// CheckElement refuses whatever is not listed here, so a new type needs a case here before its own
// check can be reached.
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

// Adds the polyline, whose contour may stay open, to the area types.
bool HasPolygon(API_ElemTypeID type) {
    return HasAreaPolygon(type) || type == API_PolyLineID;
}

bool HasAreaPolygon(API_ElemTypeID type) {
    return type == API_SlabID || type == API_ZoneID || type == API_MeshID;
}

// The cases must match HasPolygon: CheckElement dereferences the result for each type that
// HasPolygon accepts, and SetPolygon does so without asking. Other types give null.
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

void SetPolygon(StoredElement& element, const std::vector<std::vector<API_Coord>>& contours, bool closed) {
    // The memo is filled first because the count below is read from it.
    element.memo.SetContours(contours, closed);
    API_Polygon* poly = PolygonOf(element.record);
    // API coordinate arrays leave index 0 unused, so the count is one less than the size: 6
    // entries give nCoords 5.
    poly->nCoords = static_cast<Int32>(element.memo.coords.size()) - 1;
    poly->nSubPolys = static_cast<Int32>(contours.size());
    // The contours are plain points, so arcs counted for an earlier polygon must not remain.
    poly->nArcs = 0;
}

double WallLength(const API_WallType& wall) {
    return std::hypot(wall.endC.x - wall.begC.x, wall.endC.y - wall.begC.y);
}

std::vector<API_Coord> WallFootprint(const API_WallType& wall) {
    const double length = WallLength(wall);
    // Also catches a NaN length. Dividing by the length below needs a positive value.
    if (!(length > 0.0))
        return {};
    const double half0 = wall.thickness / 2.0;
    // Only a trapezoid wall with a usable second thickness gets its own width at the end;
    // otherwise the end is as wide as the begin.
    const double half1 =
        wall.type == APIWtyp_Trapez && std::isfinite(wall.thickness1) && wall.thickness1 >= 0.0
            ? wall.thickness1 / 2.0
            : half0;
    // The unit normal to the left of begC -> endC.
    const double nx = -(wall.endC.y - wall.begC.y) / length, ny = (wall.endC.x - wall.begC.x) / length;
    // For a wall from (0, 0) to (4, 0) with thickness 0.3 the normal is (0, 1), which gives (0,
    // -0.15), (4, -0.15), (4, 0.15), (0, 0.15). As a trapezoid with thickness1 0.1 its end corners
    // lie at -0.05 and 0.05.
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
    if (GSErrCode err = CheckAttributes(project, element, why))
        return err;
    switch (type) {
    case API_WallID:
        return CheckWall(element.wall, why);
    case API_DoorID:
        return CheckDoor(project, element.door, why);
    case API_ObjectID:
        return CheckObject(project, element.object, why);
    case API_LabelID:
        return CheckLabel(project, element, memo, why);
    case API_LineID:
        if (!Finite(element.line.begC) || !Finite(element.line.endC))
            return Refused(why, APIERR_BADPARS, "the line's points are not finite");
        return NoError;
    case API_HotlinkID:
        if (project.undoable.hotlinks.Find(element.hotlink.hotlinkNodeGuid) == nullptr)
            return Refused(why, APIERR_BADID, "the hotlink instance's node does not exist");
        return Finite(element.hotlink.transformation)
                   ? NoError
                   : Refused(why, APIERR_BADPARS, "the hotlink instance's transformation is not finite");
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
