#pragma once

#include "API/APITypes.h"

// The type of an element: its type identifier and, for objects, the variation code.
struct API_ElemType {
    API_ElemTypeID typeID;
    UInt32 variationID;

    bool operator==(const API_ElemType& other) const {
        return typeID == other.typeID && variationID == other.variationID;
    }
};

// The part of an element record that every element has.
struct API_Elem_Head {
    API_ElemType type;
    API_Guid guid;
    UInt64 modiStamp;
    API_Guid groupGuid;
    API_Guid hotlinkGuid;
    short floorInd;
    API_AttributeIndex layer;
    bool hasMemo;
    char drwIndex;
    short userId;
    short lockId;
    API_AttributeIndex rgr_layer;
    Int32 renovationStatus;
    API_Guid renovationFilterGuid;
};
