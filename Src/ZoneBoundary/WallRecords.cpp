#include "ZoneBoundary/WallRecords.hpp"

#include "ACAPinc.h"
#include "Core/HostRecords.hpp"

namespace Tavro::ZoneBoundary {

GSErrCode ReadAllWalls(std::vector<API_WallType>& walls) {
    API_ElemType wallType {};
    wallType.typeID = API_WallID;
    GS::Array<API_Guid> list;
    const GSErrCode err = ACAPI_Element_GetElemList(wallType, &list);
    for (const API_Guid& guid : list) {
        auto element = ClearedRecord<API_Element>();
        element.header.guid = guid;
        if (ACAPI_Element_Get(&element) == NoError)
            walls.push_back(element.wall);
    }
    return err;
}

} // namespace Tavro::ZoneBoundary
