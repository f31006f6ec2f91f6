#include "RecordCheck.hpp"
#include "ElementDefaults.hpp"

#include "ElementRules.hpp"

namespace Model {

namespace {

void Identity(API_Tranmat& t) {
    for (double& v : t.tmx)
        v = 0.0;
    // Places 0, 5 and 10 are the diagonal of three rows of four; the rest, including the
    // translation at 3, 7 and 11, stays zero.
    t.tmx[0] = t.tmx[5] = t.tmx[10] = 1.0;
}

// Copies at most API_UniLongNameLen - 1 characters and writes no terminator, so the field must be
// zero beforehand.
void SetName(GS::UniChar* field, const char* text) {
    GS::UniString name(text);
    for (UIndex i = 0; i < name.GetLength() && i + 1 < API_UniLongNameLen; ++i)
        field[i] = name[i];
}

} // namespace

API_Element DefaultRecord(const Project& project, const API_ElemType& type) {
    API_Element element = ZeroedRecord<API_Element>();
    element.header.type = type;
    element.header.floorInd = project.stories.active;
    element.header.layer = 1;
    switch (type.typeID) {
    case API_WallID:
        element.wall.modelElemStructureType = API_BasicStructure;
        element.wall.buildingMaterial = 1;
        element.wall.type = APIWtyp_Normal;
        element.wall.zoneRel = APIZRel_Boundary;
        element.wall.height = 3.0;
        element.wall.thickness = element.wall.thickness1 = 0.3;
        element.wall.referenceLineLocation = APIWallRefLine_Center;
        break;
    case API_SlabID:
        element.slab.modelElemStructureType = API_BasicStructure;
        element.slab.buildingMaterial = 1;
        element.slab.thickness = 0.3;
        break;
    case API_ZoneID:
        SetName(element.zone.roomName, "Zone");
        SetName(element.zone.roomNoStr, "1");
        element.zone.catInd = 1;
        element.zone.manual = true;
        element.zone.roomHeight = 3.0;
        break;
    case API_LabelID:
        element.label.labelClass = APILblClass_Text;
        element.label.linkedToParent = true;
        element.label.font = 1;
        element.label.pen = 1;
        element.label.size = 2.5;
        break;
    case API_DoorID: {
        Int32 door = project.library.FirstDoor();
        element.door.openingBase.libInd = door;
        element.door.openingBase.width = door != 0 ? project.library.At(door).Width() : 0.9;
        element.door.openingBase.height = door != 0 ? project.library.At(door).Height() : 2.1;
        break;
    }
    case API_ObjectID:
        element.object.xRatio = element.object.yRatio = 1.0;
        break;
    case API_MorphID:
        Identity(element.morph.tranmat);
        element.morph.buildingMaterial = 1;
        break;
    case API_HotlinkID:
        element.hotlink.type = APIHotlink_Module;
        Identity(element.hotlink.transformation);
        break;
    default:
        break;
    }
    return element;
}

MemoData DefaultMemo(const API_ElemType& type) {
    MemoData memo;
    if (HasPolygon(type.typeID))
        memo.SetContours({}, false);
    return memo;
}

} // namespace Model
