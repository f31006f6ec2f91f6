#pragma once

// Element records and element memos. Records are plain data: the caller zeroes them, and the
// host leaves every field it does not know about as it found it. Lengths are in metres, angles in
// radians, points in the plan's coordinates unless a field says otherwise.

#include "API/APIElementHeader.h"
#include "API/APIStories.h"
#include "UniString.hpp"

namespace Modeler {
class MeshBody;
}

// How a wall's or slab's material is given: one building material, or a composite of skins.
enum API_ModelElemStructureType : Int32 {
    API_BasicStructure = 0,
    API_CompositeStructure = 1,
    API_ProfileStructure = 2,
};

enum API_WallTypeID : Int32 {
    APIWtyp_Normal = 0,
    APIWtyp_Trapez = 1,
    APIWtyp_Poly = 2,
};

// Whether a wall bounds the zones around it.
enum API_ZoneRelID : Int32 {
    APIZRel_None = 0,
    APIZRel_Boundary = 1,
    APIZRel_ReduceArea = 2,
};

// Where a wall's reference line lies in its body: on its centre line, or on one of its faces.
enum API_WallRefLineLocationID : short {
    APIWallRefLine_Center = 0,
    APIWallRefLine_Outside = 1,
    APIWallRefLine_Inside = 2,
};

// A wall: a body of the given thickness along its reference line from begC to endC, standing on
// its story from bottomOffset up to the given height.
struct API_WallType {
    API_Elem_Head head;
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex composite;
    API_AttributeIndex profileAttr;
    bool flipped; // composite skins in the other order
    bool reserved1[3];
    API_WallTypeID type;
    API_ZoneRelID zoneRel;
    double height;
    double bottomOffset;
    double topOffset;
    double thickness;
    double thickness1; // the thickness at the end point (trapezoid walls)
    API_WallRefLineLocationID referenceLineLocation;
    short reserved2;
    Int32 reserved3;
    API_Coord begC;
    API_Coord endC;
    double offset; // the body's distance from the reference line, to the left of begC -> endC
    double angle;  // arc angle; 0 for a straight wall
    Int32 reserved4[8];
};

// A slab: a prism of its polygon (memo coords, pends) and the given thickness, its top at
// `level` above its story.
struct API_SlabType {
    API_Elem_Head head;
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex composite;
    Int32 reserved1;
    double thickness;
    double level;
    double offsetFromTop;
    API_Polygon poly;
    Int32 reserved2[8];
};

// A zone. With `manual` set its outline is the polygon of its memo; without, the host finds the
// room around refPos from the walls of its story: by their inner edges, or by their reference
// lines when refLineFlag is set.
struct API_ZoneType {
    API_Elem_Head head;
    API_AttributeIndex catInd;
    bool manual;
    bool refLineFlag;
    GS::uchar_t roomName[API_UniLongNameLen];
    GS::uchar_t roomNoStr[32];
    double roomBaseLev;
    double roomHeight;
    API_Coord pos;    // stamp position
    API_Coord refPos; // reference point
    API_Polygon poly;
    API_Guid stampGuid; // the zone's stamp; null for a new stamp
};

constexpr UInt32 APILblClass_Text = 0x54455854;   // 'TEXT'
constexpr UInt32 APILblClass_Symbol = 0x53594D42; // 'SYMB'

// A label on its parent element; a text label's text is the memo's text content and paragraphs.
struct API_LabelType {
    API_Elem_Head head;
    UInt32 labelClass;
    API_ElemType parentType;
    API_Guid parent;
    API_Coord begC;
    API_Coord midC;
    API_Coord endC;
    bool linkedToParent;
    bool hasLeaderLine;
    bool framed;
    bool reserved1;
    short font;
    short pen;
    double size;
    Int32 reserved2[8];
};

// What doors and windows share: the library part placed, its size, and on which side it opens.
struct API_OpeningBaseType {
    Int32 libInd;
    Int32 reserved1;
    double width;
    double height;
    bool reflected;
    bool oSide;
    bool refSide;
    bool reserved2;
    Int32 reserved3;
};

// A door in its owner wall, objLoc metres along the wall from its begin point.
struct API_DoorType {
    API_Elem_Head head;
    API_OpeningBaseType openingBase;
    API_Guid owner;
    double objLoc;
    double lower; // sill height above the wall's bottom
    Int32 reserved[8];
};

// An object placing a library part at pos, turned by angle, at `level` above its story.
struct API_ObjectType {
    API_Elem_Head head;
    Int32 libInd;
    bool reflected;
    bool reserved1[3];
    API_Coord pos;
    double level;
    double angle;
    double xRatio;
    double yRatio;
    Int32 reserved2[8];
};

struct API_LineType {
    API_Elem_Head head;
    API_Coord begC;
    API_Coord endC;
    Int32 reserved[8];
};

// A polyline through the memo's coordinates (placeholder at index 0).
struct API_PolyLineType {
    API_Elem_Head head;
    API_Polygon poly;
    Int32 reserved[8];
};

// A mesh: a surface over its polygon at `level`; its body is read through the 3D model.
struct API_MeshType {
    API_Elem_Head head;
    API_Polygon poly;
    double level;
    double skirtLevel;
    Int32 reserved[8];
};

// A morph: its body (memo morphBody) in its own coordinates, placed by the transformation.
struct API_MorphType {
    API_Elem_Head head;
    API_Tranmat tranmat;
    API_AttributeIndex buildingMaterial;
    Int32 reserved[8];
};

enum API_HotlinkTypeID : Int32 {
    APIHotlink_Module = 1,
    APIHotlink_XRef = 2,
};

// A placed instance of a hotlink node's content, by its transformation (metres).
struct API_HotlinkType {
    API_Elem_Head head;
    API_HotlinkTypeID type;
    Int32 reserved1;
    API_Guid hotlinkNodeGuid;
    API_Tranmat transformation;
    short floorDifference;
    bool ignoreTopFloorLinks;
    bool relinkWallOpenings;
    bool adjustLevelDiffs;
    bool reserved2[3];
    Int32 reserved3[8];
};

// An element record of any type, by its header's type.
union API_Element {
    API_Elem_Head header;
    API_WallType wall;
    API_SlabType slab;
    API_ZoneType zone;
    API_LabelType label;
    API_DoorType door;
    API_ObjectType object;
    API_LineType line;
    API_PolyLineType polyLine;
    API_MeshType mesh;
    API_MorphType morph;
    API_HotlinkType hotlink;
};

// Types of the additional parameters of a library part.
enum API_AddParID : Int32 {
    APIParT_Integer = 1,
    APIParT_Length = 2,
    APIParT_Angle = 3,
    APIParT_RealNum = 4,
    APIParT_LightSw = 5,
    APIParT_ColRGB = 6,
    APIParT_Intens = 7,
    APIParT_LineTyp = 8,
    APIParT_Mater = 9,
    APIParT_FillPat = 10,
    APIParT_PenCol = 11,
    APIParT_CString = 12,
    APIParT_Boolean = 13,
    APIParT_Separator = 14,
    APIParT_Title = 15,
};

constexpr Int32 API_NameLen = 32;

// One additional parameter of a placed library part: its name, type and value.
struct API_AddParType {
    API_AddParID typeID;
    short index;
    char flags;
    char reserved1;
    Int32 dim1; // array sizes; 0 for a single value
    Int32 dim2;
    char name[API_NameLen];
    GS::UniChar uDescname[API_UniLongNameLen];
    union {
        double real;
        GS::UniChar uStr[API_UniLongNameLen];
    } value;
    char reserved2[528];
};
static_assert(sizeof(API_AddParType) == 1600, "an additional parameter record takes 1600 bytes");

// A run of characters in one style, and a paragraph of runs.
struct API_RunType {
    Int32 from;
    Int32 range;
    short pen;
    short faceBits;
    short font;
    short reserved1;
    double size;
};

struct API_ParagraphType {
    Int32 from;
    Int32 range;
    Int32 just;
    Int32 reserved1;
    double firstLineIndent;
    double indent;
    double rightIndent;
    double spacing;
    API_RunType* run; // a pointer of the memory manager; its size gives the number of runs
    Int32 reserved2[4];
};

// What an element has beyond its record. Handles and pointers belong to whoever holds the memo
// and are released with ACAPI_DisposeElemMemoHdls.
struct API_ElementMemo {
    API_Coord** coords; // index 0 a placeholder, contours from 1, each closed
    Int32** pends;      // pends[0] == 0, pends[k] the last coordinate of contour k
    API_PolyArc** parcs;
    UInt32** vertexIDs;
    UInt32** edgeIDs;
    UInt32** contourIDs;
    API_AddParType** params;
    GS::UniString* textContent;
    API_ParagraphType** paragraphs;
    GS::UniString* elemInfoString; // the element ID
    Modeler::MeshBody* morphBody;
};

// What ACAPI_Element_GetMemo fills.
constexpr UInt64 APIMemoMask_Polygon = 0x00000001;
constexpr UInt64 APIMemoMask_AddPars = 0x00000002;
constexpr UInt64 APIMemoMask_TextContent = 0x00000004;
constexpr UInt64 APIMemoMask_Paragraph = 0x00000008;
constexpr UInt64 APIMemoMask_ElemInfoString = 0x00000010;
constexpr UInt64 APIMemoMask_MorphBody = 0x00000020;
constexpr UInt64 APIMemoMask_All = 0x3FFFFFFFBFFFFFFFull;
