#pragma once

#include "Bridge/JSCommandHandler.hpp"

namespace JSCommands {

class PreferencesCommands {
public:
    // {isMetric, lengthUnit, lengthUnitCode, lengthDecimals, roundInch}, or the object-shaped error
    // when the preferences cannot be read.
    static GS::Ref<JS::Base> GetWorkingUnits(GS::Ref<JS::Base> argument);
};

} // namespace JSCommands
