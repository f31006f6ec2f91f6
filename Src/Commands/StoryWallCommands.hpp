#pragma once

#include "ACAPinc.h"
#include "JavascriptEngine.hpp"

#include <utility>

namespace JSCommands {

// getStoryWalls: the selected walls grouped by the story outline (from the page) each lies in.
class StoryWallCommands {
public:
    // The argument is the stories' JSON text; the answer a JSON text, an error envelope, or the
    // no-wall text.
    static GS::Ref<JS::Base> GetStoryWalls(GS::Ref<JS::Base> argument);
    // The records of the selected walls, in selection order.
    static GS::Array<API_Element> GetSelectedWalls();
    // Even-odd rule with strict comparisons: of an axis-aligned rectangle the left and bottom
    // edges are inside, the right and top edges outside. Fewer than 3 points contain nothing.
    static bool IsPointInPolygon(double x, double y, const GS::Array<std::pair<double, double>>& points);
};

} // namespace JSCommands
