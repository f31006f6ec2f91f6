#pragma once

#include "Commands/PolylineGroup.hpp"

namespace JSCommands {

// getCenterlines: the selected lines and polylines as polylines in millimetres, at the level of
// their story.
class LineCommands {
public:
    // The group object "centerline", or the object-shaped error. The argument is ignored.
    static GS::Ref<JS::Base> GetCenterlines(GS::Ref<JS::Base> argument);
    // The selected lines and polylines, in selection order.
    static GS::Array<API_Guid> GetSelectedLineElements();
    // The element's polylines (metres, shifted by the geolocation); none, with the error text set,
    // when it has none. Both are emptied first.
    static void ExtractLineGeometry(const API_Guid& element, Polylines& lines, GS::UniString& error);
};

} // namespace JSCommands
