/*
 * Keeps the story list consistent while stories are inserted, resized or built from levels: a
 * story's height spans to the next level, so a change of height shifts the levels above it.
 */
#include "Stories.hpp"

namespace Model {

void Stories::InsertAbove(short index, double height, const GS::UniString& name) {
    const Story& below = At(index);
    // The values are copied into a separate story first, since the insertion below can invalidate
    // the reference `below`.
    Story inserted;
    inserted.level = below.level + below.height;
    inserted.height = height;
    inserted.name = name;
    // With firstIndex -1 and index 0 the new story goes to position 2.
    auto position = list.begin() + (index - firstIndex) + 1;
    for (auto it = position; it != list.end(); ++it)
        it->level += height;
    list.insert(position, inserted);
    // Keeps the same story active after its index has moved up.
    if (active > index)
        ++active;
}

void Stories::SetHeight(short index, double height) {
    Story& story = At(index);
    double delta = height - story.height;
    story.height = height;
    for (std::size_t i = static_cast<std::size_t>(index - firstIndex) + 1; i < list.size(); ++i)
        list[i].level += delta;
}

Stories Stories::FromLevels(const std::vector<std::pair<double, GS::UniString>>& levels, short firstIndex,
                            double topHeight) {
    Stories stories;
    stories.list.clear();
    stories.firstIndex = firstIndex;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Story story;
        story.level = levels[i].first;
        story.name = levels[i].second;
        // Levels 0, 3 and 6.5 with a topHeight of 3 give the heights 3, 3.5 and 3.
        story.height = i + 1 < levels.size() ? levels[i + 1].first - levels[i].first : topHeight;
        stories.list.push_back(story);
    }
    stories.active = firstIndex;
    return stories;
}

} // namespace Model
