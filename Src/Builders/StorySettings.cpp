#include "Builders/StorySettings.hpp"

#include "Core/HostRecords.hpp"

#include <algorithm>

namespace Tavro::Builders {

GSErrCode StorySettings::Read() {
    // Cleared first, so after a failed read Level finds no story, while the index range and flags
    // keep their former values.
    levels.Clear();
    API_StoryInfo info = {};
    const GSErrCode err = ACAPI_ProjectSetting_GetStorySettings(&info, 0);
    if (info.data != nullptr) {
        if (err == NoError) {
            // One entry per story from first to last, never more than the handle holds.
            const USize listed = info.lastStory >= info.firstStory
                                     ? static_cast<USize>(info.lastStory - info.firstStory + 1)
                                     : 0;
            const USize count = std::min(listed, HandleItemCount(info.data));
            for (USize i = 0; i < count; ++i)
                levels.Push((*info.data)[i].level);
        }
        BMKillHandle(reinterpret_cast<GSHandle*>(&info.data));
    }
    if (err != NoError)
        return err;
    first = info.firstStory;
    last = info.lastStory;
    active = info.actStory;
    skipNullFloor = info.skipNullFloor;
    return NoError;
}

bool StorySettings::Level(short index, double& levelM) const {
    // Stories can start below zero, so the index is taken relative to the first: with first at -1,
    // index 1 is position 2.
    const Int32 position = static_cast<Int32>(index) - first;
    if (position < 0 || static_cast<USize>(position) >= levels.GetSize())
        return false;
    levelM = levels[static_cast<UIndex>(position)];
    return true;
}

} // namespace Tavro::Builders
