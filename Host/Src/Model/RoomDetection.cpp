#include "RoomDetection.hpp"

#include "Journal.hpp"

namespace Model {

GSErrCode DetectRoom(const Project&, const API_ZoneType&, std::vector<std::vector<API_Coord>>*) {
    return Journal::Refuse("ACAPI_Element_Create", APIERR_IRREGULARPOLY,
                           "the stand-in does not detect rooms yet: give the zone an outline");
}

} // namespace Model
