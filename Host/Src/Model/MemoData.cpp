/*
 * Copies element memos between the API's handles and MemoData, which owns its data, and checks
 * polygon memos for consistency. ReadMemo is MergeMemo into an empty MemoData; WriteMemo goes the
 * other way into newly allocated blocks. In these the mask picks the parts to copy. Polygons keep
 * the API's layout: entry 0 of coords and pends is a placeholder, and pends[k] is the index of
 * contour k's last coordinate. Contours and SetContours translate between that and plain point
 * lists.
 */
#include "MemoData.hpp"

#include "Memory/MemoryLedger.hpp"

#include <cmath>
#include <cstring>

namespace Model {

namespace {

template <typename T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // Compares raw bytes, so 0.0 and -0.0 count as different. The empty test keeps a possibly null
    // data() away from memcmp.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <typename T> std::vector<T> FromHandle(T** handle) {
    std::vector<T> items;
    if (handle == nullptr)
        return items;
    auto count = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(handle))) / sizeof(T);
    items.resize(count);
    if (count > 0)
        std::memcpy(static_cast<void*>(items.data()), *handle, count * sizeof(T));
    return items;
}

// A new handle holding the items; null when the memory manager refuses.
template <typename T> T** ToHandle(const std::vector<T>& items) {
    // An empty vector asks for a handle of size 0, so callers can read null as failure.
    GSHandle handle = BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0);
    if (handle != nullptr && !items.empty())
        std::memcpy(*handle, items.data(), items.size() * sizeof(T));
    return reinterpret_cast<T**>(handle);
}

template <typename T> Int32 HandleCount(T** handle) {
    return handle == nullptr
               ? 0
               : BMGetHandleSize(reinterpret_cast<GSHandle>(handle)) / static_cast<Int32>(sizeof(T));
}

std::vector<Paragraph> ReadParagraphs(API_ParagraphType** handle) {
    std::vector<Paragraph> paragraphs;
    for (const API_ParagraphType& record : FromHandle(handle)) {
        Paragraph p;
        p.record = record;
        // The pointer belongs to the caller's memo, so it is not kept; the runs are copied into
        // p.runs instead. Null also lets operator== compare the records byte by byte.
        p.record.run = nullptr;
        if (record.run != nullptr) {
            // The number of runs comes from the size of the memory block.
            auto count = static_cast<std::size_t>(BMGetPtrSize(record.run)) / sizeof(API_RunType);
            p.runs.assign(record.run, record.run + count);
        }
        paragraphs.push_back(p);
    }
    return paragraphs;
}

} // namespace

bool MemoData::operator==(const MemoData& other) const {
    if (hasPolygon != other.hasPolygon || !SameBytes(coords, other.coords) || pends != other.pends ||
        !SameBytes(parcs, other.parcs) || !SameBytes(params, other.params) ||
        textContent != other.textContent || elemInfoString != other.elemInfoString ||
        morphBody != other.morphBody || meshBodies != other.meshBodies ||
        paragraphs.size() != other.paragraphs.size())
        return false;
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        if (std::memcmp(&paragraphs[i].record, &other.paragraphs[i].record, sizeof(API_ParagraphType)) != 0 ||
            !SameBytes(paragraphs[i].runs, other.paragraphs[i].runs))
            return false;
    return true;
}

std::vector<std::vector<API_Coord>> MemoData::Contours() const {
    std::vector<std::vector<API_Coord>> contours;
    for (std::size_t k = 1; k < pends.size(); ++k) {
        std::vector<API_Coord> contour;
        // A contour starts right after the end of the one before: pends {0, 5, 9} gives
        // coordinates 1 to 5 and 6 to 9.
        Int32 first = pends[k - 1] + 1;
        Int32 last = pends[k];
        for (Int32 i = first; i <= last && i < static_cast<Int32>(coords.size()); ++i)
            contour.push_back(coords[static_cast<std::size_t>(i)]);
        // A closed contour repeats its first point at the end; that copy is dropped, so a square
        // stored as 5 coordinates comes out as 4 points.
        if (contour.size() > 1 && contour.front().x == contour.back().x &&
            contour.front().y == contour.back().y)
            contour.pop_back();
        contours.push_back(contour);
    }
    return contours;
}

void MemoData::SetContours(const std::vector<std::vector<API_Coord>>& contours, bool closed) {
    hasPolygon = true;
    // Starts again from the placeholders alone. One closed contour of 4 corners then gives 6
    // coords and pends {0, 5}.
    coords.assign(1, API_Coord{});
    pends.assign(1, 0);
    // Arcs refer to coordinates by index and would point at the wrong ones after the rewrite.
    parcs.clear();
    for (const auto& contour : contours) {
        coords.insert(coords.end(), contour.begin(), contour.end());
        if (closed && !contour.empty())
            coords.push_back(contour.front());
        pends.push_back(static_cast<Int32>(coords.size()) - 1);
    }
}

MemoData ReadMemo(const API_ElementMemo& memo, UInt64 mask) {
    MemoData data;
    MergeMemo(data, memo, mask);
    return data;
}

void MergeMemo(MemoData& data, const API_ElementMemo& memo, UInt64 mask) {
    // A part masked out or null in the memo leaves data as it was. For the polygon, coords decides
    // for all three handles: pends and parcs are replaced with it, by empty vectors when they are
    // null.
    if ((mask & APIMemoMask_Polygon) != 0 && memo.coords != nullptr) {
        data.hasPolygon = true;
        data.coords = FromHandle(memo.coords);
        data.pends = FromHandle(memo.pends);
        data.parcs = FromHandle(memo.parcs);
    }
    if ((mask & APIMemoMask_AddPars) != 0 && memo.params != nullptr)
        data.params = FromHandle(memo.params);
    if ((mask & APIMemoMask_TextContent) != 0 && memo.textContent != nullptr)
        data.textContent = *memo.textContent;
    if ((mask & APIMemoMask_Paragraph) != 0 && memo.paragraphs != nullptr)
        data.paragraphs = ReadParagraphs(memo.paragraphs);
    if ((mask & APIMemoMask_ElemInfoString) != 0 && memo.elemInfoString != nullptr)
        data.elemInfoString = *memo.elemInfoString;
    if ((mask & APIMemoMask_MorphBody) != 0 && memo.morphBody != nullptr)
        data.morphBody = *memo.morphBody;
}

GSErrCode WriteMemo(const MemoData& data, UInt64 mask, API_ElementMemo* memo) {
    // Frees what was already attached, so a failure leaves the caller no half-filled memo.
    auto failed = [memo]() {
        ACAPI_DisposeElemMemoHdls(memo);
        return APIERR_MEMFULL;
    };
    if ((mask & APIMemoMask_Polygon) != 0 && data.hasPolygon) {
        if ((memo->coords = ToHandle(data.coords)) == nullptr ||
            (memo->pends = ToHandle(data.pends)) == nullptr ||
            (memo->parcs = ToHandle(data.parcs)) == nullptr)
            return failed();
    }
    if ((mask & APIMemoMask_AddPars) != 0 && !data.params.empty() &&
        (memo->params = ToHandle(data.params)) == nullptr)
        return failed();
    if ((mask & APIMemoMask_TextContent) != 0 && data.textContent.has_value()) {
        memo->textContent = new GS::UniString(*data.textContent);
        HostMemory::HandOutText(memo->textContent);
    }
    if ((mask & APIMemoMask_Paragraph) != 0 && !data.paragraphs.empty()) {
        std::vector<API_ParagraphType> records;
        for (const Paragraph& p : data.paragraphs)
            records.push_back(p.record);
        if ((memo->paragraphs = ToHandle(records)) == nullptr)
            return failed();
        // Each copied record gets a run block of its own. Records not reached yet still hold the
        // null that ReadParagraphs stored, so disposing of the memo midway meets no foreign
        // pointer.
        for (std::size_t i = 0; i < data.paragraphs.size(); ++i) {
            const auto& runs = data.paragraphs[i].runs;
            auto size = static_cast<Int32>(runs.size() * sizeof(API_RunType));
            auto* run = static_cast<API_RunType*>(BMAllocatePtr(size, ALLOCATE_CLEAR, 0));
            if (run == nullptr)
                return failed();
            if (!runs.empty())
                std::memcpy(run, runs.data(), runs.size() * sizeof(API_RunType));
            (*memo->paragraphs)[i].run = run;
        }
    }
    // Written whenever asked for, even when empty: unlike the optional text and body, this string
    // has no absent state.
    if ((mask & APIMemoMask_ElemInfoString) != 0) {
        memo->elemInfoString = new GS::UniString(data.elemInfoString);
        HostMemory::HandOutText(memo->elemInfoString);
    }
    if ((mask & APIMemoMask_MorphBody) != 0 && data.morphBody.has_value()) {
        memo->morphBody = new Modeler::MeshBody(*data.morphBody);
        HostMemory::HandOut("mesh body", memo->morphBody);
    }
    return NoError;
}

GSErrCode CheckPolygonMemo(const API_Polygon& poly, const API_ElementMemo* memo, bool closedContours,
                           std::string* why) {
    auto refuse = [why](GSErrCode code, const std::string& reason) {
        *why = reason;
        return code;
    };
    if (memo == nullptr || memo->coords == nullptr || memo->pends == nullptr)
        return refuse(APIERR_BADPARS, "the polygon's coordinate or end handle is missing");
    // The placeholder is not counted. HandleCount is signed, so an empty handle gives -1 here and
    // not a huge number; a null parcs counts as no arcs.
    Int32 nCoords = HandleCount(memo->coords) - 1;
    Int32 nEnds = HandleCount(memo->pends) - 1;
    Int32 nArcs = HandleCount(memo->parcs);
    if (nCoords != poly.nCoords || nEnds != poly.nSubPolys || nArcs != poly.nArcs)
        return refuse(APIERR_BADPARS, "the handle sizes disagree with the record's counts (coordinates " +
                                          std::to_string(nCoords) + "/" + std::to_string(poly.nCoords) +
                                          ", contours " + std::to_string(nEnds) + "/" +
                                          std::to_string(poly.nSubPolys) + ", arcs " + std::to_string(nArcs) +
                                          "/" + std::to_string(poly.nArcs) + ")");
    if (nEnds < 1)
        return refuse(APIERR_BADPARS, "the polygon has no contour");
    const Int32* ends = *memo->pends;
    const API_Coord* coords = *memo->coords;
    if (ends[0] != 0)
        return refuse(APIERR_BADPARS, "pends[0] is " + std::to_string(ends[0]) + ", not 0");
    for (Int32 k = 1; k <= nEnds; ++k) {
        Int32 first = ends[k - 1] + 1;
        Int32 last = ends[k];
        // Comes before the coordinates are read: with ends[0] at 0 it keeps first at 1 or more and
        // last within nCoords, and it refuses empty contours.
        if (last < first || last > nCoords)
            return refuse(APIERR_BADPARS, "contour " + std::to_string(k) + " ends at " +
                                              std::to_string(last) + " after " + std::to_string(ends[k - 1]));
        for (Int32 i = first; i <= last; ++i)
            if (!std::isfinite(coords[i].x) || !std::isfinite(coords[i].y))
                return refuse(APIERR_IRREGULARPOLY, "coordinate " + std::to_string(i) + " is not finite");
        if (closedContours) {
            // The closing point is included: a triangle has 4 coordinates, so last - first is 3,
            // while two corners and the closing point give 2 and are refused.
            if (last - first < 3)
                return refuse(APIERR_IRREGULARPOLY,
                              "contour " + std::to_string(k) + " has fewer than 3 corners");
            if (coords[first].x != coords[last].x || coords[first].y != coords[last].y)
                return refuse(APIERR_IRREGULARPOLY, "contour " + std::to_string(k) + " is not closed");
        } else if (last - first < 1) {
            return refuse(APIERR_IRREGULARPOLY, "contour " + std::to_string(k) + " has fewer than 2 points");
        }
    }
    // Coordinates left over after the last contour would belong to none.
    if (ends[nEnds] != nCoords)
        return refuse(APIERR_BADPARS, "the last contour ends at " + std::to_string(ends[nEnds]) +
                                          ", not at " + std::to_string(nCoords));
    for (Int32 a = 0; a < nArcs; ++a) {
        const API_PolyArc& arc = (*memo->parcs)[a];
        // Neighbours in storage order: in a closed contour of 4 corners, an arc on the last edge
        // runs from 4 to the closing point 5, not to 1.
        if (arc.begIndex < 1 || arc.endIndex > nCoords || arc.endIndex != arc.begIndex + 1)
            return refuse(APIERR_BADPARS,
                          "arc " + std::to_string(a) + " does not join two neighbouring coordinates");
    }
    return NoError;
}

double SignedArea(const std::vector<API_Coord>& ring) {
    // Shoelace sum, positive for a counter-clockwise ring and negative for a clockwise one. (0,0),
    // (2,0), (2,1), (0,1) adds 0 + 2 + 2 + 0, so the area is 2. The index wraps, so the ring needs
    // no closing point; an empty ring gives 0.
    double area = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const API_Coord& a = ring[i];
        const API_Coord& b = ring[(i + 1) % ring.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2.0;
}

} // namespace Model
