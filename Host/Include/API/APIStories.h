#pragma once

#include "API/APITypes.h"

constexpr Int32 API_UniLongNameLen = 256;

// One story of the project: its index, its level above the project zero (metres) and its name.
struct API_StoryType {
    short index;
    short reserved1;
    Int32 reserved2;
    double level;
    GS::UniChar uName[API_UniLongNameLen];
    Int32 reserved3[4];
};
static_assert(sizeof(API_StoryType) == 544, "a story entry's size is fixed");

// The stories: first and last index, the active one, the flag that skips the index 0 in
// numbering, and a handle of every story entry (its size gives their number). The caller releases
// the handle with BMKillHandle.
struct API_StoryInfo {
    short firstStory;
    short lastStory;
    short actStory;
    bool skipNullFloor;
    API_StoryType** data;
};

enum API_StoryCmdID {
    APIStory_GoTo = 1,
    APIStory_InsAbove = 2,
    APIStory_InsBelow = 3,
    APIStory_SetHeight = 4,
    APIStory_Rename = 5,
    APIStory_Delete = 6,
    APIStory_SetElevation = 7,
};

// A change of the stories. InsAbove inserts a story of the given height above `index` (stories
// and elements above it move up one index); SetHeight sets the height of story `index` (the
// levels of the stories above it move); SetElevation sets its level.
struct API_StoryCmdType {
    API_StoryCmdID action;
    short index;
    double height;
    double elevation;
    GS::UniChar uName[API_UniLongNameLen];
};

GSErrCode ACAPI_ProjectSetting_GetStorySettings(API_StoryInfo* storyInfo, UInt32 mask = 0);
GSErrCode ACAPI_ProjectSetting_ChangeStorySettings(API_StoryCmdType* storyCmd);
