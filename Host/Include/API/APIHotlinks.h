#pragma once

#include "API/APIElements.h"
#include "API/APIStories.h"
#include "Array.hpp"
#include "Location.hpp"

// Where a hotlink node's content comes from: a module file on disk.
enum API_HotlinkSourceTypeID : Int32 {
    APIHotlinkSource_None = 0,
    APIHotlinkSource_File = 1,
};

// The stories of a node's module file, as ACAPI_Hotlink_GetHotlinkStoryInfo reads them: first and
// last index and a handle of every story entry (its size gives their number). The caller releases
// the handle with BMKillHandle.
struct API_HotlinkStoryInfo {
    short firstStory;
    short lastStory;
    Int32 reserved1;
    API_StoryType** data;
};

// A hotlink node: the project's link to a module file, which its instances place. The caller owns
// `sourceLocation` (a host call that fills it allocates it; the caller deletes it) and the story
// handle.
struct API_HotlinkNode {
    API_Guid guid;
    API_HotlinkTypeID type;
    API_HotlinkSourceTypeID sourceType;
    IO::Location* sourceLocation;
    GS::UniChar name[API_UniLongNameLen];
    API_HotlinkStoryInfo storyInfo;
    Int32 reserved[8];
};

// Every node of the given type, in the order they were created.
GSErrCode ACAPI_Hotlink_GetHotlinkNodes(API_HotlinkTypeID type, GS::Array<API_Guid>* nodeGuids);
// Fills the record of the node `node->guid`: its type, source, name and a new source location.
GSErrCode ACAPI_Hotlink_GetHotlinkNode(API_HotlinkNode* node);
// Fills the node record's story info from its source module file.
GSErrCode ACAPI_Hotlink_GetHotlinkStoryInfo(API_HotlinkNode* node);
// Makes a node of the record's type, source and name; `node->guid` is then the new node's.
// Refused inside an undoable command.
GSErrCode ACAPI_Hotlink_CreateHotlinkNode(API_HotlinkNode* node);
// Deletes the node and its placed instances; APIERR_DELETED when it is gone already. Refused inside
// an undoable command.
GSErrCode ACAPI_Hotlink_DeleteHotlinkNode(const API_Guid* nodeGuid);
