#pragma once

#include "Commands/PolylineGroup.hpp"

namespace JSCommands {

// getGridlines: the selected grid elements as straight lines in millimetres.
class GridCommands {
public:
    // The group object "grid_lines"; empty when nothing can be exported. The argument is ignored.
    static GS::Ref<JS::Base> GetGridlines(GS::Ref<JS::Base> argument);
    // The selected objects of the grid-element variation, in selection order.
    static GS::Array<API_Guid> GetSelectedGridElements();
    // Appends the element's lines (metres, shifted by the geolocation); false with the error text
    // set when it has none.
    static bool ExtractGridLines(const API_Guid& element, Polylines& lines, GS::UniString& error);
    static GS::Ref<JS::Base> CreateGridLinesGroup();
};

} // namespace JSCommands
