/*
 * Turns the wall guides and outlines of a building into flat lists of wall segments of three
 * kinds. The story and unit collectors walk guided edges through ForEachGuidedEdge, while the
 * facade collector follows the contours of each story's center polygon and takes only the
 * thickness from the guides. All three build their segments through Segment and append to the
 * caller's array without clearing it, so the results can be gathered in one list.
 */
#include "Builders/BuildingOrchestrator.hpp"

#include "Builders/WallGuideEdge.hpp"
#include "Core/Logger.hpp"

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("BuildingOrchestrator");

constexpr double kDefaultUnitHeightMm = 3000.0;
constexpr double kDefaultFacadeThicknessMm = 350.0;

// The values are stored in WallSegment::kind and agree with the wall kinds that
// WallBuilder::CreateWall documents.
enum WallKind : Int32 { StoryWall = 1, UnitWall = 2, FacadeWall = 3 };

using WallSegment = BuildingOrchestrator::WallSegment;

// Smaller x first, then y, then z; a comparison with a NaN never swaps.
void PutInCanonicalDirection(WallSegment& segment) {
    const TavroPoint3D& s = segment.start;
    const TavroPoint3D& e = segment.end;
    // Decided before the swap, because s and e refer to the fields being exchanged. A wall given
    // from (5, 0) to (2, 0) becomes (2, 0) to (5, 0), so the same wall drawn from either side has
    // matching start and end points when duplicates are sought.
    const bool swap = s.x > e.x || (s.x == e.x && s.y > e.y) || (s.x == e.x && s.y == e.y && s.z > e.z);
    if (swap)
        std::swap(segment.start, segment.end);
}

WallSegment Segment(const TavroPoint3D& start, const TavroPoint3D& end, double thickness, double height,
                    short floor, Int32 kind) {
    WallSegment segment;
    segment.start = start;
    segment.end = end;
    segment.thickness = thickness;
    segment.height = height;
    segment.floor = floor;
    segment.baseOffset = 0.0;
    segment.isFacade = kind == FacadeWall;
    segment.kind = kind;
    PutInCanonicalDirection(segment);
    return segment;
}

// Calls visit(guide, start, end) for every edge of exactly two in-range vertex indices that has a
// guide under the decimal text of its position.
template <typename Visit> void ForEachGuidedEdge(const WallGuides& guides, Visit&& visit) {
    for (USize i = 0; i < guides.edges.GetSize(); ++i) {
        const GS::Array<int>& edge = guides.edges[i];
        if (!IsWallGuideEdge(guides, edge))
            continue;
        // The key counts skipped edges too: if edge 0 is malformed, edge 1 still looks up "1".
        const WallGuide* guide = guides.guides.GetPtr(GS::UniString::Printf("%u", static_cast<unsigned>(i)));
        if (guide == nullptr)
            continue;
        visit(*guide, guides.vertices[edge[0]], guides.vertices[edge[1]]);
    }
}

double FacadeThickness(const WallGuides& guides) {
    double thickness = 0.0;
    ForEachGuidedEdge(guides, [&](const WallGuide& guide, const TavroPoint3D&, const TavroPoint3D&) {
        // The walk cannot be stopped, so a thickness of 0 serves as the mark for nothing found
        // yet. Facade widths of 0, 300 and 400 give 300; without a positive one the default of 350
        // applies.
        if (thickness == 0.0 && guide.source == "facade" && guide.geometry.width > 0.0)
            thickness = guide.geometry.width;
    });
    return thickness > 0.0 ? thickness : kDefaultFacadeThicknessMm;
}

bool SamePoint(const TavroPoint3D& a, const TavroPoint3D& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

void BuildingOrchestrator::CollectStoryWallSegments(const TavroBuildingData& building,
                                                    const StoryPreparationResult& preparation,
                                                    GS::Array<WallSegment>& segments) {
    for (const TavroStory& story : building.stories) {
        const short floor =
            StoryMappingUtils::GetFloorIndexForElevation(story.heightOffset, preparation.elevationToFloor);
        ForEachGuidedEdge(story.wallGuides, [&](const WallGuide& guide, const TavroPoint3D& start,
                                                const TavroPoint3D& end) {
            // The comparison also drops a NaN width. Facade edges are left out because
            // CollectFacadeWallSegments draws the facade from the center polygon.
            if (guide.geometry.width > 0.0 && guide.source != "facade")
                segments.Push(Segment(start, end, guide.geometry.width, story.height, floor, StoryWall));
        });
    }
}

void BuildingOrchestrator::CollectUnitWallSegments(const TavroBuildingData& building,
                                                   const GS::HashTable<GS::UniString, double>& storyHeights,
                                                   const GS::HashTable<GS::UniString, short>& storyFloors,
                                                   GS::Array<WallSegment>& segments,
                                                   const HotlinkedUnitSet* skipUnits) {
    for (const TavroUnit& unit : building.units) {
        if (skipUnits != nullptr && skipUnits->ContainsKey(unit.id))
            continue;
        const double* height = storyHeights.GetPtr(unit.storyId);
        const short* floor = storyFloors.GetPtr(unit.storyId);
        // A unit whose story id is in neither table still gets its walls, 3000 mm high on floor 0;
        // the two lookups fall back independently.
        const double unitHeight = height != nullptr ? *height : kDefaultUnitHeightMm;
        const short unitFloor = floor != nullptr ? *floor : 0;
        ForEachGuidedEdge(
            unit.wallGuides, [&](const WallGuide& guide, const TavroPoint3D& start, const TavroPoint3D& end) {
                // Guides marked "story-plan" are passed over as well as facade ones, unlike in
                // CollectStoryWallSegments, which leaves out only the facade.
                if (guide.geometry.width > 0.0 && guide.source != "facade" && guide.source != "story-plan")
                    segments.Push(Segment(start, end, guide.geometry.width, unitHeight, unitFloor, UnitWall));
            });
    }
}

void BuildingOrchestrator::CollectFacadeWallSegments(const TavroBuildingData& building,
                                                     const StoryPreparationResult& preparation,
                                                     GS::Array<WallSegment>& segments) {
    for (USize k = 0; k < building.stories.GetSize(); ++k) {
        const TavroStory& story = building.stories[k];
        const short floor =
            StoryMappingUtils::GetFloorIndexForElevation(story.heightOffset, preparation.elevationToFloor);
        const GS::Array<TavroPolyline>& polylines = story.centerPolygon.polylines;
        if (polylines.IsEmpty())
            continue;
        const double thickness = FacadeThickness(story.wallGuides);
        const int polylineCount = static_cast<int>(polylines.GetSize());
        if (polylineCount > 1)
            Logger::Info(
                kTag,
                GS::UniString::Printf(
                    "Story %d centerPolygon has %d polylines (%d hole%s) - creating walls for all contours",
                    static_cast<int>(k), polylineCount, polylineCount - 1, polylineCount == 2 ? "" : "s"));

        for (USize j = 0; j < polylines.GetSize(); ++j) {
            const GS::Array<TavroPoint3D>& points = polylines[j].points;
            USize n = points.GetSize();
            // A contour may repeat its first point to close itself. A square given as 5 points is
            // cut to 4, or the last wall would have no length. The match is exact, so a closing
            // point that differs by rounding stays.
            if (n > 1 && SamePoint(points[n - 1], points[0]))
                --n;
            if (n == 0)
                continue;
            // Two distinct points would give the same wall twice, there and back.
            if (n < 3) {
                Logger::Warning(kTag, GS::UniString::Printf(
                                          "Story %d polyline %d has insufficient points (%d), skipping",
                                          static_cast<int>(k), static_cast<int>(j), static_cast<int>(n)));
                continue;
            }
            // The remainder closes the contour: with 4 points the last wall runs from point 3 to
            // point 0.
            for (USize i = 0; i < n; ++i)
                segments.Push(
                    Segment(points[i], points[(i + 1) % n], thickness, story.height, floor, FacadeWall));
        }
    }
}

} // namespace Tavro::Builders
