#pragma once

#include "Definitions.hpp"
#include "GSGuid.hpp"
#include "UniString.hpp"

#include <cstring>

using GSFlags = UInt32;
namespace GS {
using IntPtr = std::intptr_t;
}

// The add-on's identity for the host's object-style calls; opaque to the add-on.
struct API_Token {
    UInt64 reserved = 0;
};

// Element and other identifiers of the model; the GUID memory layout.
struct API_Guid {
    UInt32 data1;
    UInt16 data2;
    UInt16 data3;
    UInt8 data4[8];

    bool operator==(const API_Guid& other) const { return std::memcmp(this, &other, sizeof(API_Guid)) == 0; }
    bool operator!=(const API_Guid& other) const { return !(*this == other); }
    bool operator<(const API_Guid& other) const { return std::memcmp(this, &other, sizeof(API_Guid)) < 0; }
};
static_assert(sizeof(API_Guid) == sizeof(GS::Guid), "API_Guid and GS::Guid share one layout");

constexpr API_Guid APINULLGuid = {};

inline API_Guid GSGuid2APIGuid(const GS::Guid& guid) {
    API_Guid result {};
    result.data1 = guid.data1;
    result.data2 = guid.data2;
    result.data3 = guid.data3;
    std::memcpy(result.data4, guid.data4, sizeof result.data4);
    return result;
}
inline GS::Guid APIGuid2GSGuid(const API_Guid& guid) {
    GS::Guid result;
    result.data1 = guid.data1;
    result.data2 = guid.data2;
    result.data3 = guid.data3;
    std::memcpy(result.data4, guid.data4, sizeof result.data4);
    return result;
}
inline API_Guid APIGuidFromString(const char* text) {
    return GSGuid2APIGuid(GS::Guid(text));
}
inline GS::UniString APIGuidToString(const API_Guid& guid) {
    return APIGuid2GSGuid(guid).ToUniString();
}

template <> struct std::hash<API_Guid> {
    std::size_t operator()(const API_Guid& g) const noexcept {
        return std::hash<GS::Guid>()(APIGuid2GSGuid(g));
    }
};

// Model coordinates in metres.
struct API_Coord {
    double x;
    double y;
};
struct API_Coord3D {
    double x;
    double y;
    double z;
};
using API_Vector3D = API_Coord3D;
static_assert(sizeof(API_Coord) == 16, "a coordinate of a handle takes 16 bytes");

// An arc of a polygon: from its begin to its end coordinate index, with the arc's angle (radians).
struct API_PolyArc {
    Int32 begIndex;
    Int32 endIndex;
    double arcAngle;
};

// The counts of a polygon whose points are in a memo's handles.
struct API_Polygon {
    Int32 nCoords;
    Int32 nSubPolys;
    Int32 nArcs;
};

struct API_Box {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

struct API_Box3D {
    double xMin;
    double yMin;
    double zMin;
    double xMax;
    double yMax;
    double zMax;
};

// A transformation: three rows of four numbers (rotation and scale, then the translation).
struct API_Tranmat {
    double tmx[12];
};

// An attribute's index in its table, from 1; 0 is none.
using API_AttributeIndex = Int32;
constexpr API_AttributeIndex APIInvalidAttributeIndex = 0;

enum API_AddonType {
    APIAddon_DontRegister = 0,
    APIAddon_Normal = 1,
    APIAddon_Preload = 2,
};

struct API_AddOnInfo {
    GS::UniString name;
    GS::UniString description;
};

struct API_EnvirParams {
    API_AddOnInfo addOnInfo;
};

struct API_MenuItemRef {
    short menuResID = 0;
    short filler_1 = 0;
    Int32 itemIndex = 0;
    Int32 filler_2[2] = {};
};

struct API_MenuParams {
    API_MenuItemRef menuItemRef;
};

enum APIMenuCodeID {
    MenuCode_UserDef = 0,
};

// Project events; each a single bit, so several can be registered at once.
enum API_NotifyEventID : Int32 {
    APINotify_New = 1,
    APINotify_NewAndReset = 2,
    APINotify_Open = 4,
    APINotify_PreSave = 8,
    APINotify_Save = 16,
    APINotify_Close = 32,
    APINotify_Quit = 64,
    APINotify_TempSave = 0x80,
    APINotify_SendChanges = 0x8000,
    APINotify_ReceiveChanges = 0x10000,
    APINotify_ChangeProjectDB = 0x40000,
    APINotify_ChangeWindow = 0x80000,
    APINotify_ChangeFloor = 0x100000,
    APINotify_ChangeLibrary = 0x200000,
    APINotify_AllInputFinished = 0x400000,
    APINotify_UnitChanged = 0x800000,
    APINotify_SideviewCreated = 0x1000000,
    APINotify_SideviewRebuilt = 0x2000000,
    APINotify_PropertyVisibilityChanged = 0x4000000,
    APINotify_ClassificationVisibilityChanged = 0x8000000,
    APINotify_ShowIn3DChanged = 0x10000000,
};

// Messages of a modeless window's palette-control callback.
enum API_PaletteMessageID : Int32 {
    APIPalMsg_ClosePalette = 1,
    APIPalMsg_HidePalette_Begin = 2,
    APIPalMsg_HidePalette_End = 3,
    APIPalMsg_DisableItems_Begin = 4,
    APIPalMsg_DisableItems_End = 5,
    APIPalMsg_OpenPalette = 6,
    APIPalMsg_IsPaletteVisible = 7,
};

// Element types; the add-on tests these values (wall 1, door 5, object 6, slab 8, mesh 10, zone 17,
// line 19, polyline 20, morph 45).
enum API_ElemTypeID {
    API_ZombieElemID = 0,
    API_WallID = 1,
    API_ColumnID = 2,
    API_BeamID = 3,
    API_WindowID = 4,
    API_DoorID = 5,
    API_ObjectID = 6,
    API_LampID = 7,
    API_SlabID = 8,
    API_RoofID = 9,
    API_MeshID = 10,
    API_DimensionID = 11,
    API_RadialDimensionID = 12,
    API_LevelDimensionID = 13,
    API_AngleDimensionID = 14,
    API_TextID = 15,
    API_LabelID = 16,
    API_ZoneID = 17,
    API_HatchID = 18,
    API_LineID = 19,
    API_PolyLineID = 20,
    API_ArcID = 21,
    API_CircleID = 22,
    API_SplineID = 23,
    API_HotspotID = 24,
    API_CutPlaneID = 25,
    API_CameraID = 26,
    API_GroupID = 28,
    API_HotlinkID = 36,
    API_ShellID = 42,
    API_SkylightID = 43,
    API_MorphID = 45,
    API_ChangeMarkerID = 46,
    API_ObjectGridID = 47,
};

// Which part of an element a neig points at; 0 is the element itself.
enum API_NeigID : Int32 {
    APINeig_Element = 0,
};

// A selected or clicked element.
struct API_Neig {
    API_Guid guid;
    Int32 inIndex = 0;
    API_NeigID neigID = APINeig_Element;
};

using APIMenuCommandProc = GSErrCode(const API_MenuParams* menuParams);
using APISelectionChangeHandlerProc = GSErrCode(const API_Neig* selElemNeig);
using APIProjectEventHandlerProc = GSErrCode(API_NotifyEventID notifID, Int32 param);
using APIPaletteControlCallBackProc = GSErrCode(Int32 referenceID, API_PaletteMessageID messageID,
                                                GS::IntPtr param);
