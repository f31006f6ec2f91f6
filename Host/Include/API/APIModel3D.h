#pragma once

// The 3D model: the bodies of the elements and their components. Indices of components are
// 1-based. Reading a body makes it the current body; the indices of its polygons, polygon edges,
// edges and vertices count within the current body. Materials are indexed over the whole model.

#include "API/APIAttributes.h"
#include "API/APIElementHeader.h"
#include "API/APITypes.h"
#include "Model3D/MeshBody.hpp"

enum API_3DTypeID : Int32 {
    API_Undef3DID = 0,
    API_BodyID = 1,
    API_PgonID = 2,
    API_PedgID = 3,
    API_EdgeID = 4,
    API_VertID = 5,
    API_VectID = 6,
    API_UmatID = 7,
};

// Which component a record asks for: its kind and its 1-based index.
struct API_3D_Head {
    API_3DTypeID typeID;
    Int32 index;
    Int32 reserved[2];
};

// A body: its element's header, its bounds, its counts, its material (0: none) and the
// transformation from its own coordinates to the model's (three rows of four numbers).
struct API_BodyType {
    API_3D_Head head;
    API_Elem_Head parent;
    Int32 status;
    short color;
    Int32 iumat;
    float xmin;
    float ymin;
    float zmin;
    float xmax;
    float ymax;
    float zmax;
    Int32 nPgon;
    Int32 nPedg;
    Int32 nEdge;
    Int32 nVert;
    Int32 nVect;
    API_Tranmat tranmat;
};

// A polygon: its status word, its material and texture, its normal, and its first and last
// polygon edge, both included.
struct API_PgonType {
    API_3D_Head head;
    Int32 status;
    Int32 iumat;
    Int32 irtxt;
    Int32 ivect;
    Int32 fpedg;
    Int32 lpedg;
};

// A polygon edge: r > 0 walks edge r from its first vertex, r < 0 walks edge -r from its second,
// 0 ends a contour (the next one is a hole of the polygon).
struct API_PedgType {
    API_3D_Head head;
    Int32 pedg;
    Int32 reserved[3];
};

struct API_EdgeType {
    API_3D_Head head;
    Int32 vert1;
    Int32 vert2;
    Int32 status;
    Int32 reserved[3];
};

// A vertex in its body's own coordinates (metres).
struct API_VertType {
    API_3D_Head head;
    double x;
    double y;
    double z;
    Int32 reserved[2];
};

// A material of the 3D model: a surface record (its colour is what the model gives).
struct API_UmatType {
    API_3D_Head head;
    API_MaterialType mater;
};

// A component of any kind, by its header's kind.
union API_Component3D {
    API_3D_Head header;
    API_BodyType body;
    API_PgonType pgon;
    API_PedgType pedg;
    API_EdgeType edge;
    API_VertType vert;
    API_UmatType umat;
};

// The element's bodies (fbody to lbody, both included) and lights, and its bounds.
struct API_ElemInfo3D {
    UInt32 fElemIdx;
    UInt32 fBodyIdx;
    UInt32 lElemIdx;
    UInt32 lBodyIdx;
    Int32 fbody;
    Int32 lbody;
    Int32 flight;
    Int32 llight;
    API_Box3D bounds;
};

// The bodies of the element the header names.
GSErrCode ACAPI_ModelAccess_Get3DInfo(const API_Elem_Head& elemHead, API_ElemInfo3D* info3D);
// The component the record's header names; fills the rest of the record.
GSErrCode ACAPI_ModelAccess_GetComponent(API_Component3D* component);

// The offset of the virtual origin from the world origin (metres): every coordinate the API gives
// (plan, memo, 3D) is measured from the virtual origin; adding the offset gives world coordinates.
GSErrCode ACAPI_ProjectSetting_GetOffset(API_Coord* offset);
