#include "ZoneBoundary/ZoneGeometryExtractor.hpp"

#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

#include "ACAPinc.h"

#include <cmath>

namespace {

const char* const kTag = "ZoneGeometryExtractor";

// The shoelace formula over an inclusive index range, with the last point joined to the first. The
// rectangle (0,0), (4,0), (4,3), (0,3) sums to 24 and gives 12. The absolute value makes the
// direction irrelevant, a repeated closing point adds nothing, and a range with start after end
// gives 0.
double AbsoluteArea(const API_Coord* coords, Int32 start, Int32 end) {
    double sum = 0.0;
    for (Int32 i = start; i <= end; ++i) {
        const API_Coord& a = coords[i];
        const API_Coord& b = coords[i == end ? start : i + 1];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum / 2.0);
}

bool Fail(GS::UniString& error, const GS::UniString& text) {
    error = text;
    Logger::Error(kTag, text);
    return false;
}

} // namespace

bool ZoneGeometryExtractor::ExtractZoneBoundary(const API_Guid& zoneGuid,
                                                GS::Array<Tavro::ZoneBoundary::Point3D>& outline,
                                                GS::UniString& error) {
    auto element = ClearedRecord<API_Element>();
    element.header.type.typeID = API_ZoneID;
    element.header.guid = zoneGuid;
    GSErrCode err = ACAPI_Element_Get(&element);
    if (err != NoError)
        return Fail(error, GS::UniString::Printf(GS::UniString("Failed to get zone element: %d"), err));
    ElementMemoGuard guard;
    const API_ElementMemo& memo = guard.memo;
    err = ACAPI_Element_GetMemo(zoneGuid, &guard.memo, APIMemoMask_All);
    if (err != NoError)
        return Fail(error, GS::UniString::Printf(GS::UniString("Failed to get zone memo: %d"), err));

    if (memo.coords == nullptr || memo.pends == nullptr)
        return Fail(error, GS::UniString("Zone has no polygon coordinates"));
    const Int32 count = static_cast<Int32>(HandleItemCount(memo.coords));
    if (count <= 0)
        return Fail(error, GS::UniString("Zone has empty coords handle"));
    Int32 start = 0, end = 0;
    FindLargestSubpolygon(memo, start, end);
    if (end < 0 || start < 0 || end >= count)
        return Fail(error,
                    GS::UniString::Printf(GS::UniString("Invalid polygon indices: start=%d, end=%d, size=%d"),
                                          start, end, count));
    Logger::Debug(
        kTag, GS::UniString::Printf(GS::UniString("Extracting vertices from index %d to %d"), start, end));

    const API_Coord* coords = *memo.coords;
    GS::Array<Tavro::ZoneBoundary::Point3D> read;
    for (Int32 i = start; i <= end; ++i) {
        if (i == end && start < end &&
            std::hypot(coords[end].x - coords[start].x, coords[end].y - coords[start].y) < 0.001) {
            Logger::Debug(kTag, "Skipping duplicate closing point");
            continue;
        }
        read.Push({coords[i].x * 1000.0, coords[i].y * 1000.0, 0.0});
    }
    // A line or a point is no room: the caller then looks for the room in the walls.
    if (read.GetSize() < 3)
        return Fail(error, GS::UniString::Printf(GS::UniString("Zone outline has only %d vertices"),
                                                 static_cast<int>(read.GetSize())));
    for (const auto& vertex : read)
        outline.Push(vertex);
    return true;
}

void ZoneGeometryExtractor::FindLargestSubpolygon(const API_ElementMemo& memo, Int32& start, Int32& end) {
    start = 0;
    end = 0;
    const Int32 endCount = static_cast<Int32>(HandleItemCount(memo.pends));
    const Int32 count = static_cast<Int32>(HandleItemCount(memo.coords));
    if (endCount < 1 || count < 1)
        return;
    const Int32* pends = *memo.pends;
    const API_Coord* coords = *memo.coords;
    const Int32 first = pends[0];
    if (first < 0 || first >= count) {
        Logger::Warning(kTag, GS::UniString::Printf(
                                  GS::UniString("Invalid pends[0]=%d, coords size=%d. Using coords size."),
                                  first, count));
        // Without a usable first end index the contours cannot be told apart, so the whole array
        // is taken as one.
        end = count - 1;
        return;
    }
    end = first;
    // The host's polygon arrays start with an unused item. With pends = {0, 5} this first range is
    // item 0 alone with area 0, and the loop then finds the real contour at 1 to 5.
    double bestArea = AbsoluteArea(coords, 0, first);
    for (Int32 k = 1; k < endCount; ++k) {
        // A contour begins right after the end of the one before it: pends = {0, 5, 9} gives 1 to
        // 5 and 6 to 9.
        const Int32 s = pends[k - 1] + 1, e = pends[k];
        if (s < 0 || e < 0 || e >= count) {
            Logger::Warning(
                kTag, GS::UniString::Printf(
                          GS::UniString("Skipping invalid subpolygon: start=%d, end=%d, coords size=%d"), s,
                          e, count));
            continue;
        }
        const double area = AbsoluteArea(coords, s, e);
        // A hole is smaller than the contour around it, so the outer one wins. On equal areas the
        // earlier contour stays, and a reversed range with its area of 0 can never replace one.
        if (area > bestArea) {
            start = s;
            end = e;
            bestArea = area;
        }
    }
    Logger::Debug(kTag,
                  GS::UniString::Printf(GS::UniString("Found largest subpolygon: start=%d, end=%d, size=%d"),
                                        start, end, end - start + 1));
}
