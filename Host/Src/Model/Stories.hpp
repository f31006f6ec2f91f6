#pragma once

#include "ACAPinc.h"

#include <vector>

namespace Model {

struct Story {
    double level = 0.0;  // metres above the project zero
    double height = 3.0; // up to the next story's level; the top story's own
    GS::UniString name;
};

// The stories: a contiguous list whose first entry has the index `firstIndex`.
struct Stories {
    std::vector<Story> list{Story{}};
    short firstIndex = 0;
    short active = 0;
    bool skipNullFloor = false;

    short LastIndex() const { return static_cast<short>(firstIndex + static_cast<short>(list.size()) - 1); }
    bool Exists(short index) const { return index >= firstIndex && index <= LastIndex(); }
    const Story& At(short index) const { return list.at(static_cast<std::size_t>(index - firstIndex)); }
    Story& At(short index) { return list.at(static_cast<std::size_t>(index - firstIndex)); }

    // Inserts a story of the height above `index`; the stories above move up by that height.
    void InsertAbove(short index, double height, const GS::UniString& name);
    // Sets the story's height; the stories above move by the difference.
    void SetHeight(short index, double height);
    // Builds the list from levels in rising order; the top story gets `topHeight`.
    static Stories FromLevels(const std::vector<std::pair<double, GS::UniString>>& levels, short firstIndex,
                              double topHeight);
};

// A new handle of an entry per story (index, level, name), as the story calls answer; null when
// it cannot be allocated. The caller releases it with BMKillHandle.
API_StoryType** NewStoryEntries(const Stories& stories);

} // namespace Model
