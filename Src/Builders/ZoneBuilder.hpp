#pragma once

#include "Data/PlanRecords.hpp"

#include "ACAPinc.h"

namespace Tavro::Builders {

// Creates zones with manual outlines from outlines in millimetres, their text labels, and finds
// zone categories by name. The category answers are kept until the next project change.
class ZoneBuilder {
public:
    // A zone of a plan container, its outline and reference point moved by the transform; named
    // after the space type (when given) and labelled with its name, or "Zone".
    static GSErrCode CreateZoneFromContainer(const PlanContainer& container, const SpaceType* spaceType,
                                             short floor, const TavroTransform& transform,
                                             API_Guid& zoneGuid);
    // A zone at the position (x, y in mm); labelled only when label defaults are given. A failed
    // label leaves the zone and the result 0.
    static GSErrCode CreateZoneFromPolygon(const TavroPolygon& outline, const TavroPoint3D& position,
                                           const GS::UniString& name, const GS::UniString& categoryName,
                                           short floor, API_Guid& zoneGuid, const API_Element* labelDefaults,
                                           API_Guid* labelGuid);
    // A gross-floor-area zone, placed at the first point of its outline; no label.
    static GSErrCode CreateGFAZone(const TavroPolygon& outline, const GS::UniString& name,
                                   const GS::UniString& categoryName, short floor, API_Guid& zoneGuid);
    // A text label attached to the zone at the position (metres), from the given label defaults
    // (their identifier cleared) or else the host's.
    static GSErrCode CreateZoneLabel(const API_Guid& zoneGuid, const API_Coord& position,
                                     const GS::UniString& text, short floor, const API_Element* labelDefaults,
                                     API_Guid* labelGuid);
    // The zone category of that name, tried as given, in upper case, with spaces as "_" and
    // both; 0 when none matches. Every answer, a miss too, is kept under the name as given.
    static API_AttributeIndex GetZoneCategoryIndex(const GS::UniString& categoryName);
    static void InvalidateCategoryCache();
};

// The point moved by the transform's first three rows; millimetres stay.
TavroPoint3D TransformPoint(const TavroTransform& transform, const TavroPoint3D& point);

} // namespace Tavro::Builders
