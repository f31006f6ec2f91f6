#pragma once

#include "Scenario.hpp"

#include <string>

// The project of a scenario: where it comes from and where its dump and picture go.
struct ProjectOptions {
    std::string scenarioFolder; // file names in the scenario are relative to it
    std::string project;        // --project: opened before the first step, in place of the scenario's
    std::string dump;           // --dump: the dump after the last step
    std::string svg;            // --svg: the plan picture after the last step
};

// The scenario member "project" and the step kinds "open", "new", "undo", "dump" and "svg".
void RegisterProjectSteps(Scenario::Runner& runner, const ProjectOptions& options);
// Opens the --project file, if one is given; false (with a message) when it cannot be read.
bool OpenStartProject(const ProjectOptions& options);
// After the last step: writes the --dump and --svg files, prints the violations and leaks, then
// the summary line ("summary: created wall 2, zone 1; undo steps 1; violations 0; leaked handles
// 0, bad frees 0"; created: the elements by type in the project now that it did not start with).
// False when a file cannot be written or there is a violation or a leak.
bool FinishProject(const ProjectOptions& options);
