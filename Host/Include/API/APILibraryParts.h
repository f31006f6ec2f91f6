#pragma once

#include "API/APIElements.h"
#include "API/APIStories.h"
#include "API/APITypes.h"

namespace IO {
class Location;
}

// Library part types.
enum API_LibTypeID : Int32 {
    APILib_SpecID = 1,
    APILib_WindowID = 2,
    APILib_DoorID = 3,
    APILib_ObjectID = 4,
    APILib_LampID = 5,
    APILib_RoomID = 6,
    APILib_PropertyID = 7,
    APILib_PlanSignID = 8,
    APILib_LabelID = 9,
    APILib_MacroID = 10,
    APILib_PictID = 11,
    APILib_ListSchemeID = 12,
    APILib_SkylightID = 13,
    APILib_OpeningSymbolID = 14,
};

// A unique identifier of a library part as text: "{main}-{revision}", two identifiers in braces.
constexpr Int32 API_UnIDLen = 128;

// A library part of the project's libraries. Its library index is its place in the catalogue,
// from 1. A location the host fills (Get, Search) belongs to the caller, who deletes it.
struct API_LibPart {
    API_LibTypeID typeID;
    Int32 index;
    GS::uchar_t docu_UName[API_UniLongNameLen]; // the part's name
    GS::uchar_t file_UName[API_UniLongNameLen]; // its file's name
    bool missingDef;
    bool isTemplate;
    bool isPlaceable;
    GSType ownerID;
    short version;
    IO::Location* location;
    char ownUnID[API_UnIDLen];
    char parentUnID[API_UnIDLen]; // the family the part belongs to
};

// The number of parts in the catalogue; the highest library index.
GSErrCode ACAPI_LibraryPart_GetNum(Int32* count);
// The part of the record's index; the whole record is filled.
GSErrCode ACAPI_LibraryPart_Get(API_LibPart* libPart);
// The first part, in library order, of the record's unique identifier when it holds one, else of
// its name when it holds one; of its type unless APILib_SpecID; placeable when onlyPlaceable is
// set. The record is filled with it, with a new location the caller deletes. Creating a missing
// part is not supported here.
GSErrCode ACAPI_LibraryPart_Search(API_LibPart* ancestor, bool createIfMissing, bool onlyPlaceable = false);

// A section of a part, by its four-character code.
typedef UInt32 API_LibPartSectionType;
constexpr API_LibPartSectionType API_Sect1DSC = 0x31445343; // '1DSC'
constexpr API_LibPartSectionType API_Sect3DSC = 0x33445343; // '3DSC'
constexpr API_LibPartSectionType API_Sect2DSC = 0x32445343; // '2DSC'
constexpr API_LibPartSectionType API_SectCTXT = 0x43545854; // 'CTXT'
constexpr API_LibPartSectionType API_SectPARD = 0x50415244; // 'PARD', the parameters

struct API_LibPartSection {
    GSType sectType;
    unsigned short subIdent;
    short version;
};

struct API_LibPartDetails {
    bool autoHotspot;
    bool fixSize;
    bool reserved1[2];
    Int32 reserved2[8];
};

// The scratch part: Create opens a new part (name docu_UName, kind typeID, placeable, template
// flags, parentUnID; location = the folder it is saved in); a Create while one is open is refused.
GSErrCode ACAPI_LibraryPart_Create(const API_LibPart* libPart);
// Opens a section of the scratch part; one section is open at a time.
GSErrCode ACAPI_LibraryPart_NewSection(const API_LibPartSection* section);
// Appends to the open section; refused when none is open.
GSErrCode ACAPI_LibraryPart_WriteSection(Int32 nByte, GSConstPtr data);
GSErrCode ACAPI_LibraryPart_EndSection();
// The default parameter section of a part with the given A and B: a new handle the caller
// releases (BMKillHandle).
GSErrCode ACAPI_LibraryPart_GetSect_ParamDef(const API_LibPart* libPart, API_AddParType** addPars, double* a,
                                             double* b, GSHandle sect2DDrawHdl, GSHandle* sectionHdl,
                                             GS::UniString* password = nullptr);
GSErrCode ACAPI_LibraryPart_SetDetails_ParamDef(const API_LibPart* libPart, GSHandle paramHdl,
                                                const API_LibPartDetails* details);
// Adds a whole section to the scratch part; refused while a section is open.
GSErrCode ACAPI_LibraryPart_AddSection(const API_LibPartSection* section, GSHandle sectionHdl,
                                       GS::UniString* sectionStr);
// Writes the part's file into its folder, puts it into the catalogue (or replaces the part of that
// name when overwriting is on; else the part has a unique name), closes the scratch part and writes its library index into
// libPart->index.
GSErrCode ACAPI_LibraryPart_Save(API_LibPart* libPart);
