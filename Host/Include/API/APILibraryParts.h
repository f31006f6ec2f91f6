#pragma once

#include "API/APIStories.h"
#include "API/APITypes.h"

namespace IO {
class Location;
}

// Library part types.
enum API_LibTypeID : Int32 {
    APILib_SpecID = 0,
    APILib_WindowID = 2,
    APILib_DoorID = 3,
    APILib_ObjectID = 4,
    APILib_LampID = 5,
};

// A unique identifier of a library part as text: "{main}-{revision}", two identifiers in braces.
constexpr Int32 API_UnIDLen = 128;

// A library part of the project's libraries. Its library index is its place in the catalogue,
// from 1. A location the host fills belongs to the caller, who deletes it.
struct API_LibPart {
    Int32 index;
    API_LibTypeID typeID;
    GS::UniChar docu_UName[API_UniLongNameLen]; // the part's name
    GS::UniChar file_UName[API_UniLongNameLen]; // its file's name
    IO::Location* location;
    bool isTemplate;
    bool isPlaceable;
    bool missingDef;
    bool reserved1;
    Int32 reserved2[8];
    char ownUnID[API_UnIDLen];
    char parentUnID[API_UnIDLen]; // the family the part belongs to
};

// The number of parts in the catalogue; the highest library index.
GSErrCode ACAPI_LibraryPart_GetNum(Int32* count);
// The part of the record's index; the whole record is filled.
GSErrCode ACAPI_LibraryPart_Get(API_LibPart* libPart);
// The first part, in library order, of the record's unique identifier when it holds one, else of
// its name when it holds one; of its type unless APILib_SpecID; placeable when onlyPlaceable is
// set. The record is filled with it. Creating a missing part is not supported here.
GSErrCode ACAPI_LibraryPart_Search(API_LibPart* ancestor, bool createIfMissing, bool onlyPlaceable = false);
