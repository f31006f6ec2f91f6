#pragma once

#include "API/APITypes.h"

#include <functional>

// An automatic zone at a plan point, for the host to detect the room around it; the caller holds
// the undoable command.
class TemporaryZoneCreator {
public:
    // Tries the "Inner Edge" method, then, after a host error, "Reference Line"; 0 when a zone was
    // made, and then zoneGuid holds it.
    static GSErrCode CreateTemporaryZoneAtPoint(const API_Coord& point, API_Guid& zoneGuid);
    // One attempt: method false "Inner Edge", true "Reference Line".
    static GSErrCode TryCreateZone(const API_Coord& point, bool referenceLine, API_Guid& zoneGuid);
    static GSErrCode DeleteTemporaryZone(const API_Guid& zoneGuid);
    // Deletes the zone, once more after a failed attempt (whose code goes to onFirstFailure before
    // the second one): a zone left behind would stay in the user's model. 0 when it is gone.
    static GSErrCode DeleteTemporaryZoneRetrying(const API_Guid& zoneGuid,
                                                 const std::function<void(GSErrCode)>& onFirstFailure);
};
