#pragma once

#include "ACAPinc.h"
#include "JavascriptEngine.hpp"

// Polylines in metres, each a list of points.
using Polylines = GS::Array<GS::Array<API_Coord3D>>;

// The group object the page draws polylines from: {name, color, type: "group", items: [{type:
// "polyline", points: [[x, y, z], ...]}, ...]}, points in millimetres.
class PolylineGroup {
public:
    // The group with an empty items array.
    static GS::Ref<JS::Base> Create(const char* name);
    // The group with one item per polyline, in order.
    static GS::Ref<JS::Base> Create(const char* name, const Polylines& polylines);

    // The polylines whose every point is finite in millimetres; each one left out is logged as a
    // WARNING under the tag.
    static Polylines FiniteOnly(const Polylines& polylines, const GS::UniString& tag);
};

// The shift from the plan's coordinates to the page's: the negated survey point position of the
// project's geolocation, (0, 0) when it cannot be read. It applies to x and y only.
API_Coord GeoLocationShift();
