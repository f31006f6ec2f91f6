#pragma once

#include "JavascriptEngine.hpp"
#include "Ref.hpp"

namespace JSCommands {

// Page commands that ask the user for input in the plan.
class UserInputCommands {
public:
    // Asks for a point and answers the zone text of the room around it, or the error reply.
    static GS::Ref<JS::Base> GetZoneAtPoint(GS::Ref<JS::Base> argument);
};

} // namespace JSCommands
