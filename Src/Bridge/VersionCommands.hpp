#pragma once

#include "Bridge/JSCommandHandler.hpp"

namespace JSCommands {

class VersionCommands {
public:
    // {major, minor, patch, string}
    static GS::Ref<JS::Base> GetPluginVersion(GS::Ref<JS::Base> argument);
};

} // namespace JSCommands
