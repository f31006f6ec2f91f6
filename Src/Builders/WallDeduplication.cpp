#include "Builders/BuildingOrchestrator.hpp"

#include "Core/Logger.hpp"

#include <cmath>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("BuildingOrchestrator");

using WallSegment = BuildingOrchestrator::WallSegment;
using WallSegmentKey = BuildingOrchestrator::WallSegmentKey;

bool IsFinite(const TavroPoint3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The cell of a coordinate, truncated toward zero; false when it does not fit a 32-bit cell number
// (or is not a number), where the conversion would be undefined.
bool CellOf(double coordinate, double cellSize, Int32& cell) {
    const double scaled = coordinate / cellSize;
    // The negated test also turns away NaN, for which both comparisons are false. The lower bound
    // is one below the smallest Int32 because truncation brings -2147483648.5 back into range. A
    // cell size of 0 gives an infinite or NaN quotient, which is refused here too.
    if (!(scaled > -2147483649.0 && scaled < 2147483648.0))
        return false;
    cell = static_cast<Int32>(scaled);
    return true;
}

// Z has no cell in the key but must still be finite, since SameWall compares it later. On false
// the key may be half filled and must not be used.
bool KeyOf(const WallSegment& segment, double cellSize, WallSegmentKey& key) {
    if (!IsFinite(segment.start) || !IsFinite(segment.end))
        return false;
    key.floor = segment.floor;
    return CellOf(segment.start.x, cellSize, key.sx) && CellOf(segment.start.y, cellSize, key.sy) &&
           CellOf(segment.end.x, cellSize, key.ex) && CellOf(segment.end.y, cellSize, key.ey);
}

// The cells a coordinate within the tolerance of this one may fall in (one or two, the own cell
// among them): the tolerance is half a cell, so the span around it touches at most two cells.
USize NeighbourCells(double coordinate, double tolerance, double cellSize, Int32 (&cells)[2]) {
    USize count = 0;
    for (const double end : {coordinate - tolerance, coordinate + tolerance}) {
        Int32 cell = 0;
        if (CellOf(end, cellSize, cell) && (count == 0 || cells[0] != cell))
            cells[count++] = cell;
    }
    return count;
}

bool Near(double a, double b, double tolerance) {
    return std::fabs(a - b) < tolerance;
}

// Thickness, height and kind play no part, so of two coinciding walls the first one met decides
// them. A difference equal to the tolerance already makes two walls distinct.
bool SameWall(const WallSegment& a, const WallSegment& b, double tolerance) {
    return a.floor == b.floor && Near(a.start.x, b.start.x, tolerance) &&
           Near(a.start.y, b.start.y, tolerance) && Near(a.start.z, b.start.z, tolerance) &&
           Near(a.end.x, b.end.x, tolerance) && Near(a.end.y, b.end.y, tolerance) &&
           Near(a.end.z, b.end.z, tolerance);
}

} // namespace

std::size_t BuildingOrchestrator::WallSegmentKeyHash::operator()(const WallSegmentKey& key) const {
    const UInt32 hash = static_cast<UInt32>(key.sx) * 73856093u ^ static_cast<UInt32>(key.sy) * 19349663u ^
                        static_cast<UInt32>(key.ex) * 83492791u ^ static_cast<UInt32>(key.ey) * 50331653u ^
                        static_cast<UInt32>(static_cast<Int32>(key.floor)) * 97u;
    return hash;
}

GS::Array<BuildingOrchestrator::WallSegment>
BuildingOrchestrator::DeduplicateWallSegments(const GS::Array<WallSegment>& segments, double tolerance,
                                              Int32& invalid) {
    const Int32 collected = static_cast<Int32>(segments.GetSize());
    Logger::Info(kTag, GS::UniString::Printf("Deduplicating %d collected wall segments using spatial hash",
                                             collected));

    // Every kept segment of the keys in reach is compared, so no distinct wall sharing cells is
    // lost and no duplicate across a cell line is kept; the result keeps the order first met (the
    // table's own order is by bucket).
    const double cellSize = 2.0 * tolerance;
    GS::HashTable<WallSegmentKey, GS::Array<UIndex>, WallSegmentKeyHash> keptByKey;
    GS::Array<WallSegment> unique;
    invalid = 0;
    for (UIndex i = 0; i < segments.GetSize(); ++i) {
        const WallSegment& segment = segments[i];
        WallSegmentKey key;
        if (!KeyOf(segment, cellSize, key)) {
            ++invalid;
            Logger::Warning(kTag,
                            GS::UniString::Printf(
                                "Wall segment %d left out: its coordinates are not finite or out of range",
                                static_cast<int>(i)));
            continue;
        }
        // A segment within the tolerance may lie in a neighbouring cell at each end coordinate,
        // wherever the cell lines fall: every key it could have is looked at.
        Int32 sx[2], sy[2], ex[2], ey[2];
        const USize nsx = NeighbourCells(segment.start.x, tolerance, cellSize, sx);
        const USize nsy = NeighbourCells(segment.start.y, tolerance, cellSize, sy);
        const USize nex = NeighbourCells(segment.end.x, tolerance, cellSize, ex);
        const USize ney = NeighbourCells(segment.end.y, tolerance, cellSize, ey);
        bool duplicate = false;
        for (USize a = 0; a < nsx && !duplicate; ++a)
            for (USize b = 0; b < nsy && !duplicate; ++b)
                for (USize c = 0; c < nex && !duplicate; ++c)
                    for (USize d = 0; d < ney && !duplicate; ++d) {
                        const GS::Array<UIndex>* kept =
                            keptByKey.GetPtr(WallSegmentKey{sx[a], sy[b], ex[c], ey[d], segment.floor});
                        if (kept == nullptr)
                            continue;
                        for (const UIndex k : *kept)
                            if (SameWall(unique[k], segment, tolerance)) {
                                duplicate = true;
                                break;
                            }
                    }
        if (duplicate)
            continue;
        GS::Array<UIndex>* kept = keptByKey.GetPtr(key);
        if (kept == nullptr) {
            keptByKey.Add(key, GS::Array<UIndex>());
            kept = keptByKey.GetPtr(key);
        }
        kept->Push(unique.GetSize());
        unique.Push(segment);
    }

    // Only duplicates count as a reduction; segments left out are failed walls.
    const Int32 uniqueCount = static_cast<Int32>(unique.GetSize());
    const double reduction =
        collected > 0 ? static_cast<double>(collected - invalid - uniqueCount) / collected * 100.0 : 0.0;
    Logger::Info(
        kTag, GS::UniString::Printf(u"Deduplication complete: %d \u2192 %d unique walls (%.1f%% reduction)",
                                    collected, uniqueCount, reduction));
    return unique;
}

} // namespace Tavro::Builders
