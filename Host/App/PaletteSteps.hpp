#pragma once

#include "Scenario.hpp"

// The step kinds "click", "point", "element", "select" and "page".
void RegisterPaletteSteps(Scenario::Runner& runner);
