#pragma once

#include "Definitions.hpp"

// Error codes of the host's add-on interface: module 262 with the error flag set.
const Int32 APIErrorStart = static_cast<Int32>(0x81060000);

enum APIErrCodes {
    APIERR_GENERAL = APIErrorStart + 1,
    APIERR_MEMFULL = APIErrorStart + 2,
    APIERR_CANCEL = APIErrorStart + 3,

    APIERR_BADID = APIErrorStart + 101,
    APIERR_BADINDEX = APIErrorStart + 102,
    APIERR_BADNAME = APIErrorStart + 103,
    APIERR_BADPARS = APIErrorStart + 104,
    APIERR_BADPOLY = APIErrorStart + 105,
    APIERR_BADDATABASE = APIErrorStart + 106,
    APIERR_BADWINDOW = APIErrorStart + 107,
    APIERR_BADPLANE = APIErrorStart + 110,
    APIERR_BADELEMENTTYPE = APIErrorStart + 113,
    APIERR_IRREGULARPOLY = APIErrorStart + 114,
    APIERR_BADGUID = APIErrorStart + 116,
    APIERR_BADTOKEN = APIErrorStart + 117,

    APIERR_NO3D = APIErrorStart + 201,
    APIERR_NOMORE = APIErrorStart + 202,
    APIERR_NOPLAN = APIErrorStart + 203,
    APIERR_NOLIB = APIErrorStart + 204,
    APIERR_NOLIBSECT = APIErrorStart + 205,
    APIERR_NOSEL = APIErrorStart + 206,
    APIERR_NOTEDITABLE = APIErrorStart + 207,
    APIERR_LINKEXIST = APIErrorStart + 222,
    APIERR_LINKNOTEXIST = APIErrorStart + 223,
    APIERR_UNDOEMPTY = APIErrorStart + 226,
    APIERR_NAMEALREADYUSED = APIErrorStart + 228,

    APIERR_ATTREXIST = APIErrorStart + 301,
    APIERR_DELETED = APIErrorStart + 302,
    APIERR_LOCKEDLAY = APIErrorStart + 303,
    APIERR_HIDDENLAY = APIErrorStart + 304,
    APIERR_INVALFLOOR = APIErrorStart + 305,
    APIERR_NOTMINE = APIErrorStart + 306,
    APIERR_NOACCESSRIGHT = APIErrorStart + 307,
    APIERR_BADPROPERTY = APIErrorStart + 308,

    APIERR_DEPRECATEDCALL = APIErrorStart + 406,

    APIERR_NOTINIT = APIErrorStart + 901,
    APIERR_NESTING = APIErrorStart + 902,
    APIERR_NOTSUPPORTED = APIErrorStart + 903,
    APIERR_REFUSEDCMD = APIErrorStart + 904,
    APIERR_REFUSEDPAR = APIErrorStart + 905,
    APIERR_READONLY = APIErrorStart + 906,
    APIERR_COMMANDFAILED = APIErrorStart + 908,
    APIERR_NEEDSUNDOSCOPE = APIErrorStart + 909,
    APIERR_UNDOSCOPEMISUSE = APIErrorStart + 910,

    APIERR_MISSINGCODE = APIErrorStart + 1001,
    APIERR_MISSINGDEF = APIErrorStart + 1002
};
