#pragma once

#include "API/APITypes.h"

// The type of an element: its type identifier and, for objects, the variation code.
struct API_ElemType {
    API_ElemTypeID typeID = API_ZombieElemID;
    UInt32 variationID = 0;

    bool operator==(const API_ElemType& other) const {
        return typeID == other.typeID && variationID == other.variationID;
    }
};

// The part of an element record that every element has.
struct API_Elem_Head {
    API_ElemType type;
    API_Guid guid;
    short floorInd = 0;
    API_AttributeIndex layer = 0;
    API_Guid groupGuid;
    API_Guid hotlinkGuid;
};
