#include "ACAPinc.h"
#include "RecordCheck.hpp"
#include "Core/HostCalls.hpp"
#include "ElementTypeNames.hpp"
#include "Journal.hpp"
#include "Project.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Boundary is kept apart because a point on the outline and a point on a hole's edge both belong
// to the zone.
enum class Side { Inside, Boundary, Outside };

// Where the point lies against a closed contour (even-odd rule); within 1e-9 m of an edge is on it.
Side SideOf(const std::vector<API_Coord>& contour, const API_Coord& p) {
    constexpr double kOnEdge = 1e-9;
    bool inside = false;
    for (std::size_t i = 0, n = contour.size(); i < n; ++i) {
        const API_Coord& a = contour[i];
        const API_Coord& b = contour[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        // An edge of zero length takes t = 0, so the distance is measured to its start point and
        // nothing is divided by zero.
        const double t =
            length2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        if (std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) <= kOnEdge)
            return Side::Boundary;
        // The ends lie on different sides of p.y, so dy is not zero in the division. For the
        // square (0,0) (4,0) (4,4) (0,4) and the point (1,2), only the edge at x = 4 is to the
        // right: one toggle, inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * dx / dy)
            inside = !inside;
    }
    return inside ? Side::Inside : Side::Outside;
}

// The area of the zone holds the point: inside or on its outline, and inside no hole.
bool Holds(const Model::MemoData& memo, const API_Coord& p) {
    auto contours = memo.Contours();
    if (contours.empty() || SideOf(contours.front(), p) == Side::Outside)
        return false;
    for (std::size_t k = 1; k < contours.size(); ++k)
        if (SideOf(contours[k], p) == Side::Inside)
            return false;
    return true;
}

} // namespace

GSErrCode ACAPI_Element_SearchElementByCoord(const API_ElemSearchPars* pars, API_Guid* elemGuid) {
    if (pars == nullptr || elemGuid == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err =
            HostCalls::Enter("ACAPI_Element_SearchElementByCoord", Model::TypeName(pars->type.typeID)))
        return err;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Element_SearchElementByCoord", pars))
        return err;
    if (pars->type.typeID != API_ZoneID)
        return Model::Journal::Refuse("ACAPI_Element_SearchElementByCoord", APIERR_NOTSUPPORTED,
                                      "the stand-in searches zones only");
    if (!std::isfinite(pars->loc.x) || !std::isfinite(pars->loc.y))
        return APIERR_BADPARS;
    const Model::Project& project = Model::TheProject();
    const std::vector<API_Guid>& ids = project.Elements().Ids();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const Model::StoredElement& element = *project.Elements().Find(*it);
        if (element.Type() == API_ZoneID && element.Head().floorInd == project.stories.active &&
            Holds(element.memo, pars->loc)) {
            *elemGuid = element.Guid();
            return NoError;
        }
    }
    *elemGuid = APINULLGuid;
    return APIERR_BADPARS;
}
