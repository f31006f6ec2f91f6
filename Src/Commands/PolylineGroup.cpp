/*
 * Builds the JavaScript objects that carry polylines to the page, and the offset between plan and
 * page coordinates. Metres become millimetres while the points are copied, and both Create
 * overloads finish in the same helper, so the group's fields are set in one place. Create does not
 * test its numbers; callers with doubtful coordinates run FiniteOnly first.
 */
#include "Commands/PolylineGroup.hpp"

#include "Core/Logger.hpp"

#include <cmath>

namespace {

constexpr double kMillimetresPerMetre = 1000.0;

GS::Ref<JS::Base> NewGroup(const char* name, GS::Ref<JS::Base> items) {
    auto* group = new JS::Object();
    GS::Ref<JS::Base> groupRef(group);
    group->AddItem(GS::UniString("name"), new JS::Value(name));
    group->AddItem(GS::UniString("color"), new JS::Value("#000000"));
    group->AddItem(GS::UniString("type"), new JS::Value("group"));
    group->AddItem(GS::UniString("items"), items);
    return groupRef;
}

// Tests the scaled value, because a finite coordinate can overflow on conversion: 1e306 passes in
// metres, but times 1000 it exceeds the range of a double and becomes infinite. An empty polyline
// passes.
bool IsFiniteInMillimetres(const GS::Array<API_Coord3D>& polyline) {
    for (const API_Coord3D& p : polyline)
        if (!std::isfinite(p.x * kMillimetresPerMetre) || !std::isfinite(p.y * kMillimetresPerMetre) ||
            !std::isfinite(p.z * kMillimetresPerMetre))
            return false;
    return true;
}

} // namespace

GS::Ref<JS::Base> PolylineGroup::Create(const char* name) {
    return NewGroup(name, GS::Ref<JS::Base>(new JS::Array()));
}

GS::Ref<JS::Base> PolylineGroup::Create(const char* name, const Polylines& polylines) {
    GS::Ref<JS::Base> items(new JS::Array());
    auto* itemArray = static_cast<JS::Array*>(items.Get());
    for (const auto& polyline : polylines) {
        auto* points = new JS::Array();
        GS::Ref<JS::Base> pointsRef(points);
        for (const API_Coord3D& p : polyline) {
            auto* point = new JS::Array();
            points->AddItem(point);
            point->AddItem(new JS::Value(p.x * kMillimetresPerMetre));
            point->AddItem(new JS::Value(p.y * kMillimetresPerMetre));
            point->AddItem(new JS::Value(p.z * kMillimetresPerMetre));
        }
        auto* item = new JS::Object();
        itemArray->AddItem(item);
        item->AddItem(GS::UniString("type"), new JS::Value("polyline"));
        item->AddItem(GS::UniString("points"), pointsRef);
    }
    return NewGroup(name, items);
}

Polylines PolylineGroup::FiniteOnly(const Polylines& polylines, const GS::UniString& tag) {
    Polylines kept;
    for (const auto& polyline : polylines) {
        if (IsFiniteInMillimetres(polyline))
            kept.Push(polyline);
        else
            Logger::Warning(
                tag, GS::UniString("Skipped a polyline with a coordinate that is not a finite number"));
    }
    return kept;
}

API_Coord GeoLocationShift() {
    API_GeoLocation geoLocation;
    if (ACAPI_GeoLocation_GetGeoLocation(&geoLocation) != NoError)
        return API_Coord{};
    // A survey point at (100, 50) gives (-100, -50), so adding the shift to a plan coordinate
    // moves the survey point to the origin.
    return API_Coord{-geoLocation.surveyPointPosition.x, -geoLocation.surveyPointPosition.y};
}
