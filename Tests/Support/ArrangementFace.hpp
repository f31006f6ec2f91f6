#pragma once

#include "ACAPinc.h"

#include <vector>

// CGAL's answer to "which face of the reference lines holds this point", for comparing the wall
// graph with a trusted geometry library (benchmark and differential test).
namespace TavroTest {

struct ReferenceLine {
    API_Coord begin = {};
    API_Coord end = {};
};

struct ArrangementFaceResult {
    bool found = false; // false: the point is on a line or in the unbounded face
    // The face's outer boundary, counter-clockwise, and its holes, clockwise, each as CGAL walks
    // it from an arbitrary vertex, not closed. Dead ends are pruned first (an edge with an end that
    // no other edge has, repeatedly, as the wall graph prunes them); a bridge stays and is walked
    // twice. Corners where a line is cut stay, also on a straight run.
    std::vector<API_Coord> outer;
    std::vector<std::vector<API_Coord>> holes;
};

// The face of the arrangement of the lines (metres; lines of no length are left out) that holds
// the point, found by walking along a vertical line.
ArrangementFaceResult ArrangementFace(const std::vector<ReferenceLine>& lines, const API_Coord& point);

// The two rings are the same cycle of corners, within 1 micrometre, whatever corner each starts at.
bool SameRing(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b);

} // namespace TavroTest
