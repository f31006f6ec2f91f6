#pragma once

// Element groups: an element is in one group at most.

#include "API/APITypes.h"
#include "Array.hpp"

// The group of the element; the null identifier when it is in none.
GSErrCode GetElementGroup(const API_Guid& elemGuid, API_Guid* groupGuid);
// The members of the group, in the group's own order.
GSErrCode GetGroupedElements(const API_Guid& groupGuid, GS::Array<API_Guid>* elemGuids);
