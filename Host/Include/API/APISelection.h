#pragma once

#include "API/APITypes.h"
#include "Array.hpp"

enum API_SelTypeID {
    API_SelEmpty = 0,
    API_SelElems = 1,
    API_MarqueePoly = 2,
};

// Which elements a marquee selects, relative to its outline.
enum API_SelRelativePosID {
    API_InsidePartially = 0,
    API_InsideEntirely = 1,
    API_OutsidePartially = 2,
    API_OutsideEntirely = 3,
};

// A marquee outline: a handle of API_Coord points (the handle size gives their number), owned by
// whoever received it.
struct API_Region {
    API_Coord** coords = nullptr;
};

struct API_SelectionInfo {
    API_SelTypeID typeID = API_SelEmpty;
    Int32 sel_nElem = 0;
    Int32 sel_nElemEdit = 0;
    API_Region marquee;
};

// The selected elements that exist, in selection order, and the marquee when one is drawn (a new
// handle the caller releases).
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* selectionInfo, GS::Array<API_Neig>* selNeigs,
                              bool onlyEditable, bool ignorePartialSelection = true,
                              API_SelRelativePosID relativePos = API_InsidePartially);
