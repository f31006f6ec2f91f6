#pragma once

#include "Bridge/JSCommandHandler.hpp"

namespace JSCommands {

class SelectionCommands {
public:
    // The room stored by "Generate Plan" while there is one, else a JSON array of the identifiers of
    // the selected zones.
    static GS::Ref<JS::Base> GetSelection(GS::Ref<JS::Base> argument);
};

} // namespace JSCommands
