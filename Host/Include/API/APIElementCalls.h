#pragma once

#include "API/APIElements.h"
#include "Array.hpp"

// Which elements ACAPI_Element_GetElemList lists; none of the bits filters anything yet.
using API_ElemFilterFlags = UInt32;
constexpr API_ElemFilterFlags APIFilt_None = 0;
constexpr API_ElemFilterFlags APIFilt_OnVisLayer = 0x00000002;
constexpr API_ElemFilterFlags APIFilt_OnActFloor = 0x00000004;

// What ACAPI_Element_SearchElementByCoord looks for: an element of the type at a plan point
// (metres). The caller zeroes the record.
struct API_ElemSearchPars {
    API_ElemType type;
    API_ElemFilterFlags filterBits;
    API_Coord loc;
    double z; // the level to search down from
};

// The type's defaults, as the user set them; with a memo, the memo handles the defaults have.
// For an object, door or window whose record names a library part, the part's own sizes.
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo);
// The element whose identifier the record's header holds.
GSErrCode ACAPI_Element_Get(API_Element* element, UInt32 mask = 0);
GSErrCode ACAPI_Element_GetHeader(API_Elem_Head* elementHead, UInt32 mask = 0);
// Fresh handles of the memo parts the mask asks for (APIMemoMask_...), where the element has them.
GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo, UInt64 mask = APIMemoMask_All);
// Creates the element; on success the record's header holds its new identifier.
GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo);
// Changes the fields of the element that are marked in `mask` (any non-zero byte marks that byte
// of the record), and with a memo the memo parts of memoMask.
GSErrCode ACAPI_Element_Change(API_Element* element, const API_Element* mask, const API_ElementMemo* memo,
                               UInt64 memoMask, bool withdel);
// Deletes every listed element, or none of them.
GSErrCode ACAPI_Element_Delete(const GS::Array<API_Guid>& elemGuids);
// The identifiers of every element of the type (every type for API_ZombieElemID), on every
// story, in creation order.
GSErrCode ACAPI_Element_GetElemList(const API_ElemType& type, GS::Array<API_Guid>* elemList,
                                    API_ElemFilterFlags filterBits = APIFilt_None,
                                    const API_Guid& renovationFilterGuid = APINULLGuid);
// The element of the type at the point: for zones, the newest zone of the active story whose
// outline (holes left out) holds the point. APIERR_BADPARS when there is none.
GSErrCode ACAPI_Element_SearchElementByCoord(const API_ElemSearchPars* pars, API_Guid* elemGuid);

// Merges the listed elements (walls join where they meet); inside an undoable command only.
GSErrCode ACAPI_Element_Merge_Elements(const GS::Array<API_Guid>& elemGuids);

// The point of the element part the neig names: for an element (kind 0) that has a reference
// point, coord3D is that point (plan coordinates, metres); coord3DDocument, when given, is left as
// it is (the stand-in has no 3D document window).
GSErrCode ACAPI_Element_NeigToCoord(API_Neig* neig, API_Coord3D* coord3D, API_Coord3D* coord3DDocument = nullptr);

// Releases every handle and object of the memo and clears it; safe on a cleared memo.
GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo);
// Releases a paragraph handle with the runs of its paragraphs and clears it.
GSErrCode ACAPI_DisposeParagraphsHdl(API_ParagraphType*** paragraphs);
