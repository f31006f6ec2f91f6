#pragma once

#include "Data/GeometryRecords.hpp"

#include "ACAPinc.h"

#include <functional>
#include <string>

// Conversions that the element builders share: millimetres of the add-on's records to the host's
// metres, polygons to the host's polygon memo, texts to fixed host fields.
namespace Tavro::Builders {

// A change of a point in millimetres; empty for none.
using PointTransform = std::function<TavroPoint3D(const TavroPoint3D&)>;

// Fills the polygon record and the memo's coordinate, sub-polygon-end and (withArcs) arc handles,
// which must be null on entry: coordinate 0 a placeholder, the contours from 1, each closed when
// closeRings asks for it and its ends are apart. Returns 0, APIERR_BADPARS for no polylines, a
// polyline below two points or a point that is not finite, APIERR_MEMFULL when a handle cannot be
// had; on failure the memo's three handles stay null.
GSErrCode ConvertTavroPolygonToApiPolygon(const TavroPolygon& polygon, API_Polygon& apiPolygon,
                                          API_ElementMemo& memo, const GS::UniString& logTag, bool withArcs,
                                          const PointTransform& transform, bool closeRings);

API_Coord ToApiCoord(double xMm, double yMm);
inline API_Coord ToApiCoord(const TavroPoint3D& point) {
    return ToApiCoord(point.x, point.y);
}

// The text's UTF-16 units up to the first zero unit.
std::wstring ToWString(const GS::UniString& text);

// Releases a memo handle and nulls the field that held it.
template <typename T> void ReleaseHandle(T**& handle) {
    GSHandle h = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&h);
    handle = nullptr;
}
void ReleasePolygonHandles(API_ElementMemo& memo);

// A wall's or slab's material: a composite, or a basic structure of one building material; the
// other of the two is none.
void SetStructure(API_ModelElemStructureType& structure, API_AttributeIndex& buildingMaterial,
                  API_AttributeIndex& composite, API_AttributeIndex index, bool isComposite);

// The text as a UTF-16 field of `capacity` units holds it (terminator included): cut before a
// surrogate pair that would not fit whole.
GS::UniString CutToField(const GS::UniString& text, USize capacity);
// Copies the text into a UTF-16 field of `capacity` units with its terminator, cut before a
// surrogate pair that would not fit whole.
void CopyToUniField(GS::UniChar* field, USize capacity, const GS::UniString& text);
// Copies the text into an 8-bit field of `capacity` bytes with its terminator; in UTF-8 it is cut
// before a sequence that would not fit whole.
void CopyToCharField(char* field, USize capacity, const GS::UniString& text, GSCharCode charCode);

} // namespace Tavro::Builders
