#include "Commands/GridCommands.hpp"

#include "Commands/SelectedElements.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

#include <cmath>
#include <cstring>

namespace JSCommands {

namespace {

const GS::UniString kTag("GridCommands");
const char* const kGroupName = "grid_lines";
constexpr UInt32 kGridElementVariation = 0x4752454C; // 'GREL'

bool IsNumeric(API_AddParID type) {
    return type == APIParT_Length || type == APIParT_RealNum || type == APIParT_Angle ||
           type == APIParT_Integer;
}

// The value of the numeric parameter named exactly "AC_Length"; 0 without one.
double LengthParameter(API_AddParType** params) {
    const USize count = HandleItemCount(params);
    for (USize i = 0; i < count; ++i) {
        const API_AddParType& parameter = (*params)[i];
        // The name is measured within its fixed-size field, so it needs no terminator. Comparing
        // the length too makes the match exact: "AC_Length2" has ten characters and is refused.
        if (strnlen(parameter.name, API_NameLen) == 9 && std::memcmp(parameter.name, "AC_Length", 9) == 0)
            return IsNumeric(parameter.typeID) ? parameter.value.real : 0.0;
    }
    return 0.0;
}

GS::Array<API_Coord3D> Segment(const API_Coord3D& from, const API_Coord3D& to) {
    GS::Array<API_Coord3D> segment;
    segment.Push(from);
    segment.Push(to);
    return segment;
}

} // namespace

GS::Ref<JS::Base> GridCommands::CreateGridLinesGroup() {
    return PolylineGroup::Create(kGroupName);
}

GS::Array<API_Guid> GridCommands::GetSelectedGridElements() {
    GS::Array<API_Guid> grids;
    for (const API_Element& element : SelectedElements(kTag, [](const API_Element& e) {
             return e.header.type.typeID == API_ObjectID &&
                    e.header.type.variationID == kGridElementVariation;
         }))
        grids.Push(element.header.guid);
    return grids;
}

bool GridCommands::ExtractGridLines(const API_Guid& guid, Polylines& lines, GS::UniString& error) {
    auto element = ClearedRecord<API_Element>();
    element.header.guid = guid;
    if (ACAPI_Element_Get(&element) != NoError) {
        error = GS::UniString("Failed to get grid element");
        return false;
    }
    ElementMemoGuard memo;
    if (ACAPI_Element_GetMemo(guid, &memo.memo, APIMemoMask_All) != NoError) {
        error = GS::UniString("Failed to get element memo");
        return false;
    }
    if (HandleItemCount(memo.memo.params) == 0) {
        error = GS::UniString("Grid element has no parameters");
        return false;
    }
    const double length = LengthParameter(memo.memo.params);
    const API_Coord shift = GeoLocationShift();
    const API_ObjectType& object = element.object;
    const double elevation = object.level;

    // A coordinate list: entry 0 is the memo's placeholder, the points follow it.
    const USize coordCount = HandleItemCount(memo.memo.coords);
    if (coordCount >= 3) {
        const API_Coord* coords = *memo.memo.coords;
        for (USize i = 1; i + 1 < coordCount; ++i)
            lines.Push(Segment({coords[i].x + shift.x, coords[i].y + shift.y, elevation},
                               {coords[i + 1].x + shift.x, coords[i + 1].y + shift.y, elevation}));
        return true;
    }

    if (!(length > 0.0)) {
        error = GS::UniString("Grid length parameter not found or invalid, and no coordinate data available");
        return false;
    }
    // The reference point from the host, else the position; both in the shifted plan.
    API_Neig neig {};
    neig.guid = guid;
    API_Coord3D reference {};
    API_Coord3D start {};
    if (ACAPI_Element_NeigToCoord(&neig, &reference) == NoError)
        start = {reference.x + shift.x, reference.y + shift.y, reference.z};
    else
        start = {object.pos.x + shift.x, object.pos.y + shift.y, elevation};
    const API_Coord3D end = {start.x + length * std::cos(object.angle),
                             start.y + length * std::sin(object.angle), start.z};
    lines.Push(Segment(start, end));
    return true;
}

GS::Ref<JS::Base> GridCommands::GetGridlines(GS::Ref<JS::Base>) {
    const GS::Array<API_Guid> grids = GetSelectedGridElements();
    if (grids.IsEmpty())
        return CreateGridLinesGroup();

    Polylines all;
    for (const API_Guid& guid : grids) {
        Polylines lines;
        GS::UniString error;
        if (ExtractGridLines(guid, lines, error)) {
            for (const auto& line : lines)
                all.Push(line);
        } else {
            Logger::Warning(kTag, GS::UniString("Failed to extract grid lines: ") + error);
        }
    }
    all = PolylineGroup::FiniteOnly(all, kTag);
    // Tested again, because the filter may have dropped the last line.
    if (all.IsEmpty())
        return CreateGridLinesGroup();

    GS::Ref<JS::Base> group = PolylineGroup::Create(kGroupName, all);
    Logger::Info(kTag,
                 GS::UniString::Printf(GS::UniString("Retrieved %d grid line(s) from %d grid element(s)"),
                                       static_cast<int>(all.GetSize()), static_cast<int>(grids.GetSize())));
    return group;
}

} // namespace JSCommands
