#pragma once

#include "API/APIElements.h"
#include "API/APIStories.h"
#include "Array.hpp"
#include "Location.hpp"

// Where a hotlink node's content comes from.
enum API_HotlinkSourceTypeID : Int32 {
    APIHotlink_LocalFile = 0,
    APIHotlink_TWFS = 1,
    APIHotlink_TWProject = 2,
};

// Which stories of the source a node places.
enum API_HotlinkStoryRangeID : Int32 {
    APIHotlink_SingleStory = 0,
    APIHotlink_AllStories = 1,
};

// Data an add-on attaches to a node; `data` is a pointer of the host's memory manager.
struct API_HotlinkUserData {
    GSType platformSign;
    UInt32 dataVersion;
    UInt32 dataSize;
    GSPtr data;
};

// A hotlink node: the project's link to a module file, which its instances place. The node owns
// `sourceLocation`, `serverSourceLocation` (both `new IO::Location`) and `userData.data`: its
// destructor frees them. `storyInfo` (GetHotlinkStoryInfo) is a handle the caller kills with
// BMKillHandle. A new node is cleared; a node cannot be copied.
struct API_HotlinkNode {
    API_Guid guid;
    API_HotlinkTypeID type;
    API_HotlinkStoryRangeID storyRangeType;
    GSTime updateTime;
    IO::Location* sourceLocation;
    API_StoryType** storyInfo;
    GS::uchar_t name[API_UniLongNameLen];
    GS::uchar_t refFloorName[API_UniLongNameLen];
    short refFloorInd;
    GSType ownerId;
    API_HotlinkUserData userData;
    IO::Location* serverSourceLocation;
    API_HotlinkSourceTypeID sourceType;
    UInt64 fileSize;
    Int64 versionNumber;

    API_HotlinkNode();
    ~API_HotlinkNode();
    API_HotlinkNode(const API_HotlinkNode&) = delete;
    API_HotlinkNode& operator=(const API_HotlinkNode&) = delete;
};

// The nodes of the type (every node when `type` is null), in creation order. `enableUnplaced` is
// not read.
GSErrCode ACAPI_Hotlink_GetHotlinkNodes(const API_HotlinkTypeID* type, GS::Array<API_Guid>* nodeRefList,
                                        bool* enableUnplaced = nullptr);
// Fills the record of the node `hotlinkNode->guid`: type, source kind, name and a new source
// location (replacing the one the record held). `enableUnplaced` is not read.
GSErrCode ACAPI_Hotlink_GetHotlinkNode(API_HotlinkNode* hotlinkNode, bool* enableUnplaced = nullptr);
// Reads the stories of the record's source file into `storyInfo` (a new handle). Changes nothing.
GSErrCode ACAPI_Hotlink_GetHotlinkStoryInfo(API_HotlinkNode* hotlinkNode);
// Makes a node of the record's type, source and name; `hotlinkNode->guid` is then the new node's.
// A non-undoable change: allowed outside a command.
GSErrCode ACAPI_Hotlink_CreateHotlinkNode(API_HotlinkNode* hotlinkNode);
// Deletes the node and its placed instances. Needs an undoable command (APIERR_NEEDSUNDOSCOPE);
// APIERR_BADID when there is no such node.
GSErrCode ACAPI_Hotlink_DeleteHotlinkNode(const API_Guid* hotlinkNodeGuid);
