/*
 * Reads the host's story settings for the active story's index and frees the handle that came with
 * them before returning.
 */
#include "Builders/ActiveStory.hpp"

namespace Tavro::Builders {

GSErrCode ReadActiveStory(short& floor) {
    API_StoryInfo stories = {};
    const GSErrCode err = ACAPI_ProjectSetting_GetStorySettings(&stories, 0);
    if (stories.data != nullptr)
        BMKillHandle(reinterpret_cast<GSHandle*>(&stories.data));
    floor = err == NoError ? stories.actStory : 0;
    return err;
}

} // namespace Tavro::Builders
