#pragma once

#include "Data/PlanRecords.hpp"

#include "ACAPinc.h"

namespace Tavro::Builders {

// Places doors of the page into the nearest of the given walls, inside the caller's undoable
// command. The door's library part is the BIM mapping's, else the one resolved once per project.
class DoorBuilder {
public:
    // A wall line known without asking the host (metres, plan coordinates of the door's floor).
    struct CacheWallInfo {
        API_Guid guid {};
        API_Coord begin {};
        API_Coord end {};
    };

    // The largest distance (metres) from a door's point to the wall it goes into.
    static constexpr double kMaxWallDistance = 0.5;
    // Walls shorter than this (metres) never take a door.
    static constexpr double kMinWallLength = 0.001;
    // The door's point in metres: its centre when it has one, else its location.
    static API_Coord DoorPoint(const Transition& door);

    // The door goes into the nearest readable wall of the list, at most kMaxWallDistance away;
    // otherwise APIERR_BADPARS. The silent flag keeps the placement messages out of the log. The
    // GUID is written only on success.
    static GSErrCode CreateDoor(const Transition& door, const GS::Array<API_Guid>& walls, API_Guid& doorGuid,
                                bool silent);
    // The same against wall lines in memory: no wall is read from the host, the floor is 0, and
    // the direction is used only with hasDirection.
    static GSErrCode CreateDoorFromCache(const API_Coord& position, const API_Coord& direction,
                                         bool hasDirection, bool flipped, const GS::UniString& definitionId,
                                         double scale, const GS::UniString& doorName,
                                         const GS::Array<CacheWallInfo>& walls, API_Guid& doorGuid);

    // The library index doors get when no mapping names one: the add-on's door part, else the
    // host's default door, else the first placeable door part; 0 for none. Kept until
    // InvalidateCache.
    static Int32 ResolveDoorLibraryIndex();
    // Forgets the resolved index; run on project changes.
    static void InvalidateCache();

    // The width in millimetres of a door type.
    static double GetDoorWidthForType(const GS::UniString& definitionId);
    // False for the door types of a fixed size ("door600" to "door1000").
    static bool IsScalableDoorType(const GS::UniString& definitionId);
};

} // namespace Tavro::Builders
