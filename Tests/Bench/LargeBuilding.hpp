#pragma once

#include <string>

// The JSON texts of a generated building: stories of units side by side along two corridor walls
// of the story, each unit a copy of
// one plan (wall guides, doors, furniture, rooms), every second one mirrored.
struct LargeBuildingTexts {
    std::string stories, units, transitions, furniture, furnitureTemplates; // building data
    std::string spaces, project, zoneUnits;                                 // zone files
};

LargeBuildingTexts GenerateLargeBuilding(int storyCount, int unitsPerStory);
