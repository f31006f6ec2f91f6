#include "ZoneCompletion.hpp"

#include "ElementRules.hpp"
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
        SetPolygon(element, contours, true);
    }
    auto contours = element.memo.Contours();
    double area = 0.0;
    for (std::size_t k = 0; k < contours.size(); ++k)
        area += (k == 0 ? 1.0 : -1.0) * std::fabs(SignedArea(contours[k]));
    element.zoneArea = area;
    return NoError;
}

} // namespace Model
