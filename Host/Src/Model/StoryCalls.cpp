#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"
#include "Project.hpp"
#include "RecordText.hpp"

#include <cmath>
#include <cstring>

namespace {

// Moves the elements above a story up one index, as the new story takes its place.
void RenumberAbove(Model::Project& project, short index) {
    auto renumber = [index](Model::ElementStore& elements) {
        for (const API_Guid& guid : elements.Ids()) {
            Model::StoredElement* element = elements.Find(guid);
            // Elements on the story itself stay. After an insertion above story 0, an element on
            // story 1 moves to 2 and the new story 1 starts empty.
            if (element->record.header.floorInd > index)
                ++element->record.header.floorInd;
        }
    };
    renumber(project.Elements());
    // Snapshots hold elements with story indices of their own; without this, their elements above
    // the insertion would refer to one story too low.
    for (auto& snapshot : project.undoHistory)
        renumber(snapshot.elements);
}

GSErrCode Refuse(GSErrCode code, const std::string& why) {
    return Model::Journal::Refuse("ACAPI_ProjectSetting_ChangeStorySettings", code, why);
}

} // namespace

API_StoryType** Model::NewStoryEntries(const Stories& stories) {
    auto size = static_cast<Int32>(stories.list.size() * sizeof(API_StoryType));
    GSHandle handle = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return nullptr;
    auto* entries = reinterpret_cast<API_StoryType*>(*handle);
    for (std::size_t i = 0; i < stories.list.size(); ++i) {
        const Story& story = stories.list[i];
        entries[i].index = static_cast<short>(stories.firstIndex + static_cast<short>(i));
        entries[i].level = story.level;
        // At most API_UniLongNameLen - 1 characters are copied. The terminator is not written
        // here: it is the zero left by the cleared allocation.
        for (UIndex c = 0; c < story.name.GetLength() && c + 1 < API_UniLongNameLen; ++c)
            entries[i].uName[c] = story.name[c];
    }
    return reinterpret_cast<API_StoryType**>(handle);
}

GSErrCode ACAPI_ProjectSetting_GetStorySettings(API_StoryInfo* storyInfo, UInt32) {
    if (storyInfo == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_ProjectSetting_GetStorySettings"))
        return err;
    const Model::Stories& stories = Model::TheProject().stories;
    API_StoryType** handle = Model::NewStoryEntries(stories);
    // The caller's record is filled only after the allocation has succeeded.
    if (handle == nullptr)
        return APIERR_MEMFULL;
    storyInfo->firstStory = stories.firstIndex;
    storyInfo->lastStory = stories.LastIndex();
    storyInfo->actStory = stories.active;
    storyInfo->skipNullFloor = stories.skipNullFloor;
    storyInfo->data = handle;
    return NoError;
}

GSErrCode ACAPI_ProjectSetting_ChangeStorySettings(API_StoryCmdType* storyCmd) {
    if (storyCmd == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_ProjectSetting_ChangeStorySettings"))
        return err;
    if (storyCmd->action == APIStory_Delete)
        if (GSErrCode err = Model::Journal::RefuseInsideAnyCommand("ACAPI_ProjectSetting_ChangeStorySettings"))
            return err;
    Model::Project& project = Model::TheProject();
    Model::Stories& stories = project.stories;
    if (!stories.Exists(storyCmd->index))
        return Refuse(APIERR_BADINDEX, "story " + std::to_string(storyCmd->index) + " does not exist");
    switch (storyCmd->action) {
    case APIStory_GoTo:
        stories.active = storyCmd->index;
        return NoError;
    case APIStory_InsAbove:
        if (!(storyCmd->height > 0.0) || !std::isfinite(storyCmd->height))
            return Refuse(APIERR_BADPARS, "a new story needs a positive height");
        stories.InsertAbove(storyCmd->index, storyCmd->height,
                            Model::RecordText(storyCmd->uName, API_UniLongNameLen));
        RenumberAbove(project, storyCmd->index);
        return NoError;
    case APIStory_SetHeight:
        if (!(storyCmd->height > 0.0) || !std::isfinite(storyCmd->height))
            return Refuse(APIERR_BADPARS, "a story's height must be positive");
        stories.SetHeight(storyCmd->index, storyCmd->height);
        return NoError;
    case APIStory_Rename:
        stories.At(storyCmd->index).name = Model::RecordText(storyCmd->uName, API_UniLongNameLen);
        return NoError;
    default:
        return Refuse(APIERR_NOTSUPPORTED,
                      "story action " + std::to_string(storyCmd->action) + " is not supported");
    }
}
