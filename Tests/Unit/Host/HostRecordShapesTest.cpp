// The shapes of the host records the add-on fills, against the host's interface: each is a plain
// type (no constructor, no member defaults, so a record the caller does not clear holds garbage)
// and has the members the add-on uses, with their types, and none the host does not have.

#include "ACAPinc.h"

#include <gtest/gtest.h>

#include <concepts>
#include <type_traits>

namespace {

template <typename T>
constexpr bool Plain = std::is_trivially_default_constructible_v<T> && std::is_trivially_copyable_v<T> &&
                       std::is_standard_layout_v<T>;

#define HAS(member, Type) requires std::same_as<decltype(r.member), Type>;

template <typename R> constexpr bool ElemHeadShape = requires(R r) {
    HAS(type, API_ElemType)
    HAS(guid, API_Guid)
    HAS(modiStamp, UInt64)
    HAS(groupGuid, API_Guid)
    HAS(hotlinkGuid, API_Guid)
    HAS(floorInd, short)
    HAS(layer, API_AttributeIndex)
    HAS(hasMemo, bool)
    HAS(drwIndex, char)
    HAS(userId, short)
    HAS(lockId, short)
    HAS(rgr_layer, API_AttributeIndex)
    r.renovationStatus;
    HAS(renovationFilterGuid, API_Guid)
};

template <typename R> constexpr bool ElementShape = std::is_union_v<R> && requires(R r) {
    HAS(header, API_Elem_Head)
    HAS(wall, API_WallType)
    HAS(slab, API_SlabType)
    HAS(zone, API_ZoneType)
    HAS(label, API_LabelType)
    HAS(door, API_DoorType)
    HAS(object, API_ObjectType)
    HAS(line, API_LineType)
    HAS(polyLine, API_PolyLineType)
    HAS(mesh, API_MeshType)
    HAS(morph, API_MorphType)
    HAS(hotlink, API_HotlinkType)
};

template <typename R> constexpr bool ElementMemoShape = requires(R r) {
    HAS(coords, API_Coord**)
    HAS(pends, Int32**)
    HAS(parcs, API_PolyArc**)
    HAS(vertexIDs, UInt32**)
    HAS(params, API_AddParType**)
    HAS(textContent, GS::UniString*)
    HAS(paragraphs, API_ParagraphType**)
    HAS(elemInfoString, GS::UniString*)
    HAS(morphBody, Modeler::MeshBody*)
};

template <typename R> constexpr bool SearchParsShape = requires(R r) {
    HAS(type, API_ElemType)
    HAS(filterBits, API_ElemFilterFlags)
    HAS(loc, API_Coord)
    HAS(z, double)
} && !requires(R r) { r.reserved1; } && !requires(R r) { r.reserved2; };

template <typename R> constexpr bool ZoneShape = requires(R r) {
    HAS(head, API_Elem_Head)
    HAS(catInd, API_AttributeIndex)
    HAS(manual, bool)
    HAS(refLineFlag, bool)
    HAS(roomName, GS::uchar_t[API_UniLongNameLen])
    HAS(roomNoStr, GS::uchar_t[32])
    HAS(roomBaseLev, double)
    HAS(roomHeight, double)
    HAS(pos, API_Coord)
    HAS(refPos, API_Coord)
    HAS(poly, API_Polygon)
    HAS(stampGuid, API_Guid)
} && !requires(R r) { r.refLineAllWalls; } && !requires(R r) { r.area; };

template <typename R> constexpr bool AttributeShape = std::is_union_v<R> && requires(R r) {
    HAS(header, API_Attr_Head)
    HAS(layer, API_LayerType)
    HAS(filltype, API_FilltypeType)
    HAS(material, API_MaterialType)
    HAS(buildingMaterial, API_BuildingMaterialType)
    HAS(compWall, API_CompWallType)
    HAS(zoneCat, API_ZoneCatType)
    HAS(header.typeID, API_AttrTypeID)
    HAS(header.index, API_AttributeIndex)
    HAS(header.uniStringNamePtr, GS::UniString*)
};

template <typename R> constexpr bool AttributeDefExtShape = requires(R r) {
    HAS(cwall_compItems, API_CWallComponent**)
};

template <typename R> constexpr bool Component3DShape = std::is_union_v<R> && requires(R r) {
    HAS(header, API_3D_Head)
    HAS(body, API_BodyType)
    HAS(pgon, API_PgonType)
    HAS(pedg, API_PedgType)
    HAS(edge, API_EdgeType)
    HAS(vert, API_VertType)
    HAS(umat, API_UmatType)
};

template <typename R> constexpr bool BodyShape = requires(R r) {
    HAS(head, API_3D_Head)
    HAS(parent, API_Elem_Head)
    HAS(status, Int32)
    HAS(color, short)
    HAS(iumat, Int32)
    HAS(xmin, float)
    HAS(ymin, float)
    HAS(zmin, float)
    HAS(xmax, float)
    HAS(ymax, float)
    HAS(zmax, float)
    HAS(nPgon, Int32)
    HAS(nPedg, Int32)
    HAS(nEdge, Int32)
    HAS(nVert, Int32)
    HAS(nVect, Int32)
    HAS(tranmat, API_Tranmat)
};

template <typename R> constexpr bool PgonShape = requires(R r) {
    HAS(head, API_3D_Head)
    HAS(status, Int32)
    HAS(iumat, Int32)
    HAS(irtxt, Int32)
    HAS(ivect, Int32)
    HAS(fpedg, Int32)
    HAS(lpedg, Int32)
};

template <typename R> constexpr bool ElemInfo3DShape = requires(R r) {
    HAS(fElemIdx, UInt32)
    HAS(fBodyIdx, UInt32)
    HAS(lElemIdx, UInt32)
    HAS(lBodyIdx, UInt32)
    HAS(fbody, Int32)
    HAS(lbody, Int32)
    HAS(flight, Int32)
    HAS(llight, Int32)
    HAS(bounds, API_Box3D)
} && !requires(R r) { r.reserved; };

#undef HAS

// Creating an element names its memo: there is no default for it.
template <typename E> constexpr bool CreateWithoutMemo = requires(E* e) { ACAPI_Element_Create(e); };

struct Shape {
    const char* record;
    bool plain;
    bool members;
};

TEST(HostRecordShapes, EachRecordIsPlainAndHasTheHostsMembers) {
    const Shape shapes[] = {
        {"API_Element", Plain<API_Element>, ElementShape<API_Element>},
        {"API_Elem_Head", Plain<API_Elem_Head>, ElemHeadShape<API_Elem_Head>},
        {"API_ElementMemo", Plain<API_ElementMemo>, ElementMemoShape<API_ElementMemo>},
        {"API_ElemSearchPars", Plain<API_ElemSearchPars>, SearchParsShape<API_ElemSearchPars>},
        {"API_ZoneType", Plain<API_ZoneType>, ZoneShape<API_ZoneType>},
        {"API_Attribute", Plain<API_Attribute>, AttributeShape<API_Attribute>},
        {"API_AttributeDefExt", Plain<API_AttributeDefExt>, AttributeDefExtShape<API_AttributeDefExt>},
        {"API_Component3D", Plain<API_Component3D>, Component3DShape<API_Component3D>},
        {"API_BodyType", Plain<API_BodyType>, BodyShape<API_BodyType>},
        {"API_PgonType", Plain<API_PgonType>, PgonShape<API_PgonType>},
        {"API_ElemInfo3D", Plain<API_ElemInfo3D>, ElemInfo3DShape<API_ElemInfo3D>},
        // What the records are made of is plain too, or they could not be.
        {"API_Guid", Plain<API_Guid>, true},
        {"API_Coord", Plain<API_Coord>, true},
        {"API_ElemType", Plain<API_ElemType>, true},
    };
    for (const Shape& shape : shapes) {
        EXPECT_TRUE(shape.plain) << shape.record << " is not a plain type";
        EXPECT_TRUE(shape.members) << shape.record << " does not have the host's members";
    }
    EXPECT_FALSE(CreateWithoutMemo<API_Element>) << "ACAPI_Element_Create has a default memo";
}

// The shape checks themselves tell a drifted record: a stand-in record as it was before.
struct OldSearchPars {
    API_ElemType type;
    API_ElemFilterFlags filterBits;
    Int32 reserved1;
    API_Coord loc;
    double z;
    Int32 reserved2[8];
};
struct OldElemHead {
    API_ElemType type;
    API_Guid guid;
    short floorInd = 0;
    API_AttributeIndex layer = 0;
    API_Guid groupGuid;
    API_Guid hotlinkGuid;
};

TEST(HostRecordShapes, TheChecksTellADriftedRecord) {
    EXPECT_FALSE(SearchParsShape<OldSearchPars>);
    EXPECT_FALSE(ElemHeadShape<OldElemHead>);
    EXPECT_FALSE(Plain<OldElemHead>);
    EXPECT_FALSE(ZoneShape<API_WallType>);
}

} // namespace
