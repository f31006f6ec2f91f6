#include "ZoneCompletion.hpp"

#include "MemoData.hpp"
#include "RoomDetection.hpp"

#include <cmath>

namespace Model {

GSErrCode CompleteZone(const Project& project, StoredElement& element) {
    API_ZoneType& zone = element.record.zone;
    if (!zone.manual) {
        std::vector<std::vector<API_Coord>> contours;
        if (GSErrCode err = DetectRoom(project, zone, &contours))
            return err;
        element.memo.SetContours(contours, true);
        element.memo.parcs.clear();
        zone.poly.nCoords = static_cast<Int32>(element.memo.coords.size()) - 1;
        zone.poly.nSubPolys = static_cast<Int32>(contours.size());
        zone.poly.nArcs = 0;
    }
    auto contours = element.memo.Contours();
    double area = 0.0;
    for (std::size_t k = 0; k < contours.size(); ++k)
        area += (k == 0 ? 1.0 : -1.0) * std::fabs(SignedArea(contours[k]));
    zone.area = area;
    return NoError;
}

} // namespace Model
