#pragma once

#include "Project.hpp"

#include <string>
#include <vector>

namespace Model {

// The element types the model keeps.
bool IsKnownType(API_ElemTypeID type);
// Types whose memo holds a polygon, and whether its contours are closed areas.
bool HasPolygon(API_ElemTypeID type);
bool HasAreaPolygon(API_ElemTypeID type);
// The record's polygon counts, for the types that have a polygon.
API_Polygon* PolygonOf(API_Element& element);
// The element's polygon in its memo and the record's counts (contours closed for areas).
void SetPolygon(StoredElement& element, const std::vector<std::vector<API_Coord>>& contours, bool closed);

// Checks a new or changed element against the project: its story, its geometry, and what it
// refers to (owner wall, parent, library part, hotlink node). `memo` is null when none is given.
GSErrCode CheckElement(const Project& project, const API_Element& element, const API_ElementMemo* memo,
                       std::string* why);

// The wall's length along its reference line.
double WallLength(const API_WallType& wall);
// The wall's body in plan: its thickness centred on the reference line (a trapezoid wall narrows
// from `thickness` at its begin to `thickness1` at its end), counter-clockwise from the begin point.
std::vector<API_Coord> WallFootprint(const API_WallType& wall);

} // namespace Model
