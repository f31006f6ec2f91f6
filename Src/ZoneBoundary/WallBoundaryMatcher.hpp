#pragma once

#include "API/APITypes.h"
#include "Array.hpp"

#include <vector>

// Which walls lie along the edges of a zone's outline.
class WallBoundaryMatcher {
public:
    // How far (mm) a wall's ends may lie from an outline edge that it matches.
    static constexpr double MatchTolerance = 500.0;

    // A wall's reference line in millimetres.
    struct WallLine {
        API_Guid wall = APINULLGuid;
        short floorInd = 0;
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    };

    // Appends the walls along the zone's outline on the zone's story, each once, in the order of
    // the first edge each matches: 0, the code of a failed host call, or 0x81060068 when the
    // outline cannot be read.
    static GSErrCode FindMatchingWalls(const API_Guid& zoneGuid, GS::Array<API_Guid>& walls);
    // Whether a wall (begin, end) lies along an edge (start, end), all in one unit.
    static bool SegmentsMatch(double wallX0, double wallY0, double wallX1, double wallY1, double edgeX0,
                              double edgeY0, double edgeX1, double edgeY1, double tolerance);
    // Every wall of the project that can be read, once each, in list order; the wall list's code.
    static GSErrCode ReadWallLines(std::vector<WallLine>& walls);
};
