#pragma once

#include "API/APITypes.h"

constexpr Int32 API_UniLongNameLen = 256;

// One story of the project: its index, its floor identifier, whether sections show it, its level
// above the project zero (metres) and its name.
struct API_StoryType {
    short index;
    short floorId;
    bool dispOnSections;
    double level;
    GS::uchar_t uName[API_UniLongNameLen];
};

// The ghost story settings; the add-on reads none of its members.
struct API_GhostStoryType {};

// The stories: first and last index, the active one, the flag that skips the index 0 in
// numbering, and a handle of every story entry (its size gives their number). The caller releases
// the handle with BMKillHandle.
struct API_StoryInfo {
    short firstStory;
    short lastStory;
    short actStory;
    bool skipNullFloor;
    API_StoryType** data;
    API_GhostStoryType ghostStory;
};

enum API_StoryCmdID {
    APIStory_GoTo,
    APIStory_Delete,
    APIStory_InsAbove,
    APIStory_InsBelow,
    APIStory_SetHeight,
    APIStory_Rename,
    APIStory_SetElevation,
    APIStory_SetDispOnSections,
};

// A change of the stories. InsAbove inserts a story of the given height above `index` (stories
// and elements above it move up one index); SetHeight sets the height of story `index` (the
// levels of the stories above it move); SetElevation sets its level.
struct API_StoryCmdType {
    API_StoryCmdID action;
    short index;
    bool dispOnSections;
    bool dontRebuild;
    double height;
    double elevation;
    GS::uchar_t uName[API_UniLongNameLen];
};

GSErrCode ACAPI_ProjectSetting_GetStorySettings(API_StoryInfo* storyInfo, UInt32 mask = 0);
GSErrCode ACAPI_ProjectSetting_ChangeStorySettings(API_StoryCmdType* storyCmd);
