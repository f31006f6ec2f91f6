#pragma once

#include "Scenario.hpp"

// The step kinds "menu", "event" and "palette".
void RegisterCoreSteps(Scenario::Runner& runner);
