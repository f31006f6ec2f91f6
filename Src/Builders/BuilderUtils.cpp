#include "Builders/BuilderUtils.hpp"

#include "Core/Logger.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Tavro::Builders {

namespace {

GS::UniString PointText(const GS::Array<TavroPoint3D>& points, bool last) {
    if (points.IsEmpty())
        return "(none)";
    const TavroPoint3D& p = last ? points.GetLast() : points.GetFirst();
    return GS::UniString::Printf("(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
}

// With closeRings set, the list must hold at least one point; the conversion has already required
// two.
bool NeedsClosing(const GS::Array<TavroPoint3D>& points, bool closeRings) {
    if (!closeRings)
        return false;
    const TavroPoint3D& a = points.GetFirst();
    const TavroPoint3D& b = points.GetLast();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // The negated test also answers true when the distance is not a number, as a non-finite z can
    // make it, and such a ring then gets a closing point.
    return !(std::sqrt(dx * dx + dy * dy + dz * dz) < 0.001);
}

// The count is in elements, and the memory comes back zeroed. The result is null when the
// allocation fails, so callers test it before use.
template <typename T> T** AllocateHandle(std::size_t count) {
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<Int32>(count * sizeof(T)), ALLOCATE_CLEAR, 0));
}

} // namespace

GSErrCode ConvertTavroPolygonToApiPolygon(const TavroPolygon& polygon, API_Polygon& apiPolygon,
                                          API_ElementMemo& memo, const GS::UniString& logTag, bool withArcs,
                                          const PointTransform& transform, bool closeRings) {
    const USize polylineCount = polygon.polylines.GetSize();
    if (polylineCount == 0) {
        Logger::Error(logTag, "Polygon has no polylines");
        return APIERR_BADPARS;
    }

    // One pass for the counts and the transformed points, so that each handle is sized once.
    std::vector<std::vector<API_Coord>> contours(polylineCount);
    std::vector<bool> closing(polylineCount);
    std::size_t total = 0;
    for (USize k = 0; k < polylineCount; ++k) {
        const GS::Array<TavroPoint3D>& points = polygon.polylines[k].points;
        if (points.GetSize() < 2) {
            Logger::Error(
                logTag, GS::UniString::Printf("Polyline %d has insufficient points: %d (minimum 2 required). "
                                              "This may indicate malformed source data or transformation "
                                              "issues. First point: %T, Last point: %T",
                                              static_cast<int>(k), static_cast<int>(points.GetSize()),
                                              PointText(points, false).ToPrintf(),
                                              PointText(points, true).ToPrintf()));
            return APIERR_BADPARS;
        }
        for (USize i = 0; i < points.GetSize(); ++i) {
            const TavroPoint3D point = transform ? transform(points[i]) : points[i];
            if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
                Logger::Error(logTag, GS::UniString::Printf("Polyline %d point %d is not a finite number",
                                                            static_cast<int>(k), static_cast<int>(i)));
                return APIERR_BADPARS;
            }
            contours[k].push_back(ToApiCoord(point));
        }
        closing[k] = NeedsClosing(points, closeRings);
        if (closing[k])
            contours[k].push_back(contours[k].front());
        total += contours[k].size();
    }

    memo.coords = AllocateHandle<API_Coord>(total + 1);
    if (memo.coords == nullptr) {
        Logger::Error(logTag, "Failed to allocate memory for polygon coordinates");
        return APIERR_MEMFULL;
    }
    memo.pends = AllocateHandle<Int32>(polylineCount + 1);
    if (memo.pends == nullptr) {
        ReleaseHandle(memo.coords);
        Logger::Error(logTag, "Failed to allocate memory for polygon pends");
        return APIERR_MEMFULL;
    }
    if (withArcs) {
        memo.parcs = AllocateHandle<API_PolyArc>(0);
        if (memo.parcs == nullptr) {
            ReleaseHandle(memo.coords);
            ReleaseHandle(memo.pends);
            Logger::Error(logTag, "Failed to allocate memory for polygon parcs");
            return APIERR_MEMFULL;
        }
    }

    (*memo.coords)[0] = API_Coord{0.0, 0.0};
    (*memo.pends)[0] = 0;
    Int32 n = 1;
    for (USize k = 0; k < polylineCount; ++k) {
        for (const API_Coord& coord : contours[k])
            (*memo.coords)[n++] = coord;
        (*memo.pends)[k + 1] = n - 1;
        Logger::Debug(logTag,
                      GS::UniString::Printf("Polyline %d: %d coordinates, needs closing: %s, pends[%d]=%d",
                                            static_cast<int>(k),
                                            static_cast<int>(polygon.polylines[k].points.GetSize()),
                                            closing[k] ? "yes" : "no", static_cast<int>(k + 1), n - 1));
    }

    apiPolygon.nCoords = static_cast<Int32>(total);
    apiPolygon.nSubPolys = static_cast<Int32>(polylineCount);
    apiPolygon.nArcs = 0;
    return NoError;
}

// Millimetres become the metres of the host's API: 2500 gives 2.5.
API_Coord ToApiCoord(double xMm, double yMm) {
    return API_Coord{xMm / 1000.0, yMm / 1000.0};
}

std::wstring ToWString(const GS::UniString& text) {
    std::wstring result;
    for (char16_t unit : text.Units()) {
        // Stops at the first NUL, where a reader of the C string would stop too.
        if (unit == 0)
            break;
        result.push_back(static_cast<wchar_t>(unit));
    }
    return result;
}

// Covers just the three handles that the polygon conversion fills; other parts of the memo remain
// the caller's to free.
void ReleasePolygonHandles(API_ElementMemo& memo) {
    ReleaseHandle(memo.coords);
    ReleaseHandle(memo.pends);
    ReleaseHandle(memo.parcs);
}

void SetStructure(API_ModelElemStructureType& structure, API_AttributeIndex& buildingMaterial,
                  API_AttributeIndex& composite, API_AttributeIndex index, bool isComposite) {
    // The index that does not apply is set to invalid, so no earlier material or composite stays
    // behind beside the chosen structure.
    structure = isComposite ? API_CompositeStructure : API_BasicStructure;
    composite = isComposite ? index : APIInvalidAttributeIndex;
    buildingMaterial = isComposite ? APIInvalidAttributeIndex : index;
}

namespace {

// The units of the text that a field of `capacity` units holds before its terminator.
USize FieldLength(const GS::UniString& text, USize capacity) {
    if (capacity == 0)
        return 0;
    USize length = std::min<USize>(text.GetLength(), capacity - 1);
    // A high surrogate as the last unit kept would lose its partner.
    if (length < text.GetLength() && length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
        --length;
    return length;
}

} // namespace

GS::UniString CutToField(const GS::UniString& text, USize capacity) {
    const USize length = FieldLength(text, capacity);
    return length == text.GetLength() ? text : text.GetPrefix(length);
}

void CopyToUniField(GS::UniChar* field, USize capacity, const GS::UniString& text) {
    if (capacity == 0)
        return;
    const USize length = FieldLength(text, capacity);
    for (USize i = 0; i < length; ++i)
        field[i] = text[i];
    field[length] = 0;
}

void CopyToCharField(char* field, USize capacity, const GS::UniString& text, GSCharCode charCode) {
    if (capacity == 0)
        return;
    // Converted before measuring, because the capacity counts bytes and one character can take
    // several.
    const GS::UniString::CStr bytes = text.ToCStr(0, MaxUSize, charCode);
    USize length = std::min<USize>(bytes.GetLength(), capacity - 1);
    // In UTF-8 a cut must not fall before a continuation byte.
    if (charCode == CC_UTF8 && length < bytes.GetLength()) {
        // The byte at length is the first one dropped. For bytes 61 C3 A9 and capacity 3, the cut
        // at 2 falls before A9, so it moves back to 1 and the field holds only "a".
        while (length > 0 && (static_cast<unsigned char>(bytes.Get()[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, bytes.Get(), length);
    field[length] = '\0';
}

} // namespace Tavro::Builders
