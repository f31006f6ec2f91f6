#pragma once

#include "API/APIStories.h"
#include "API/APITypes.h"

#include <cstddef>

// Attribute types; each has its own table, indexed from 1.
enum API_AttrTypeID : Int32 {
    API_ZombieAttrID = 0,
    API_LayerID = 1,
    API_LinetypeID = 2,
    API_FilltypeID = 3,
    API_CompWallID = 4,
    API_MaterialID = 5,
    API_CityID = 6,
    API_LayerCombID = 7,
    API_ZoneCatID = 8,
    API_ProfileID = 9,
    API_PenTableID = 10,
    API_MEPSystemID = 11,
    API_BuildingMaterialID = 12,
};

constexpr Int32 API_AttrNameLen = 256;

// What every attribute has. The name is 8-bit text in the host's default encoding, ended by a
// zero within the field; when uniStringNamePtr is set, the name is read from and written to that
// text instead (the 8-bit field is still filled on a read).
struct API_Attr_Head {
    API_AttrTypeID typeID;
    API_AttributeIndex index;
    GSFlags flags;
    Int32 reserved1;
    char name[API_AttrNameLen];
    GS::UniString* uniStringNamePtr;
    API_Guid guid;
    Int32 reserved2[4];
};

struct API_RGBColor {
    double f_red;
    double f_green;
    double f_blue;
};

// A layer; elements of one intersection group number are joined where they meet.
struct API_LayerType {
    API_Attr_Head head;
    Int32 conClassId; // intersection group number
    bool hidden;
    bool locked;
    bool wireFrame;
    bool reserved1;
    Int32 reserved2[8];
};

// How a fill is drawn.
enum API_FillSubtype : Int32 {
    APIFill_Vector = 0,
    APIFill_Symbol = 1,
    APIFill_Solid = 2,
    APIFill_Empty = 3,
    APIFill_LinearGradient = 4,
    APIFill_RadialGradient = 5,
    APIFill_Image = 6,
};

struct API_FilltypeType {
    API_Attr_Head head;
    API_FillSubtype subType;
    bool forDraft; // usable for drafting fills
    bool forCut;   // usable for cut fills
    bool forCover; // usable for cover fills
    bool reserved1;
    double hXSpac; // hatch spacing (metres)
    double hYSpac;
    double hAngle;
    Int32 reserved2[8];
};

// A surface's texture: an image by its name, empty for none; status 0 for a texture that is used
// as it is.
struct API_Texture {
    GS::UniChar texName[API_UniLongNameLen];
    Int32 status;
    Int32 reserved1;
    double xSize; // metres
    double ySize;
    double rotAng;
    Int32 reserved2[4];
};

// The kinds of surfaces.
enum API_MaterTypeID : Int32 {
    APIMater_GeneralID = 0,
    APIMater_SimpleID = 1,
    APIMater_MatteID = 2,
    APIMater_MetalID = 3,
    APIMater_PlasticID = 4,
    APIMater_GlassID = 5,
    APIMater_GlowingID = 6,
    APIMater_ConstID = 7,
};

// A surface: its kind, shading and colour (0 to 1), and an optional texture.
struct API_MaterialType {
    API_Attr_Head head;
    API_MaterTypeID mtype;
    Int32 shading; // 0 flat, 1 smooth, 2 smooth with the texture's relief
    short ambientPc;
    short diffusePc;
    short specularPc;
    short transpPc;
    API_RGBColor surfaceRGB;
    API_Texture texture;
    Int32 reserved[8];
};

// A building material: how elements of it are cut, joined and what they are made of.
struct API_BuildingMaterialType {
    API_Attr_Head head;
    short connPriority; // intersection priority
    short cutFillPen;
    short cutFillBackgroundPen;
    short reserved1;
    API_AttributeIndex cutFill;    // a fill
    API_AttributeIndex cutSurface; // a surface
    double thermalConductivity;
    double density;
    double heatCapacity;
    double embodiedEnergy;
    double embodiedCarbon;
    bool showUncutLines;
    bool participatesInCollisionDetection;
    bool reserved2[6];
    Int32 reserved3[8];
};

// Where a composite may be used (useFlags).
constexpr short APICWall_ForWall = 0x0001;
constexpr short APICWall_ForSlab = 0x0002;
constexpr short APICWall_ForRoof = 0x0004;
constexpr short APICWall_ForShell = 0x0008;

// A composite of skins; its skins are in its extended definition (ACAPI_Attribute_GetDefExt).
struct API_CompWallType {
    API_Attr_Head head;
    double totalThick; // the sum of the skins, filled by the host
    short nComps;      // the number of skins, filled by the host
    short useFlags;
    Int32 reserved[8];
};

// One skin of a composite: its building material and its thickness (metres).
struct API_CWallComponent {
    API_AttributeIndex buildingMaterial;
    short framePen;
    short flagBits; // APICWallComp_...
    double fillThick;
};
static_assert(sizeof(API_CWallComponent) == 16, "a composite skin takes 16 bytes");
static_assert(offsetof(API_CWallComponent, fillThick) == 8, "a skin's thickness follows its first 8 bytes");

constexpr short APICWallComp_Core = 0x0001;
constexpr short APICWallComp_Finish = 0x0002;

// A zone category: its code and the colour zones of it are filled with (0 to 1).
struct API_ZoneCatType {
    API_Attr_Head head;
    GS::UniChar catCode[API_UniLongNameLen];
    API_RGBColor rgb;
    Int32 reserved[8];
};

// An attribute record of any type, by its header's type.
union API_Attribute {
    API_Attr_Head header;
    API_LayerType layer;
    API_FilltypeType filltype;
    API_MaterialType material;
    API_BuildingMaterialType buildingMaterial;
    API_CompWallType compWall;
    API_ZoneCatType zoneCat;
};

// What an attribute has beyond its record; the handles belong to whoever holds the record and are
// released with ACAPI_DisposeAttrDefsHdlsExt.
struct API_AttributeDefExt {
    API_CWallComponent** cwall_compItems; // a composite's skins, outside first
};

// The number of places in the table of a type: the highest index, deleted attributes included.
GSErrCode ACAPI_Attribute_GetNum(API_AttrTypeID typeID, UInt32& count);
// The attribute of the header's type and index; with the index 0, the one of the header's name
// (the 8-bit name, or *uniStringNamePtr when set). The whole record is filled.
GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute);
// Creates the attribute (a composite with its skins in defs); on success the header holds its
// index. A name the type already has answers APIERR_NAMEALREADYUSED. Only inside an undoable
// command.
GSErrCode ACAPI_Attribute_Create(API_Attribute* attribute, API_AttributeDefExt* defs);
// Replaces the attribute of the header's type and index with the record (a composite's skins too,
// when defs hold them). Only inside an undoable command.
GSErrCode ACAPI_Attribute_Modify(API_Attribute* attribute, API_AttributeDefExt* defs);
// Fresh handles of what the attribute has beyond its record (a composite's skins).
GSErrCode ACAPI_Attribute_GetDefExt(API_AttrTypeID typeID, API_AttributeIndex index,
                                    API_AttributeDefExt* defs);
// Releases every handle of the extended definition and clears it; safe on a cleared one.
GSErrCode ACAPI_DisposeAttrDefsHdlsExt(API_AttributeDefExt* defs);
