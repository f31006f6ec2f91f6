#pragma once

#include "Scenario.hpp"

#include <string>

// The step kinds "click", "point", "element", "select" and "page"; a page step's file names are
// relative to the scenario's folder.
void RegisterPaletteSteps(Scenario::Runner& runner, const std::string& scenarioFolder);
