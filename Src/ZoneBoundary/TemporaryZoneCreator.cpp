#include "ZoneBoundary/TemporaryZoneCreator.hpp"

#include "Builders/BuilderUtils.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

#include "ACAPinc.h"

namespace {

const char* const kTag = "TemporaryZoneCreator";

const char* MethodName(bool referenceLine) {
    return referenceLine ? "Reference Line" : "Inner Edge";
}

} // namespace

GSErrCode TemporaryZoneCreator::CreateTemporaryZoneAtPoint(const API_Coord& point, API_Guid& zoneGuid) {
    Logger::Info(kTag, GS::UniString::Printf(GS::UniString("CreateTemporaryZoneAtPoint at (%.2f, %.2f)"),
                                             point.x, point.y));
    Logger::Info(kTag, "Attempting zone creation with Inner Edge method");
    GSErrCode err = TryCreateZone(point, false, zoneGuid);
    if (err == NoError) {
        Logger::Info(kTag, GS::UniString("Successfully created zone with Inner Edge method (GUID: ") +
                               APIGuidToString(zoneGuid) + ")");
        return NoError;
    }
    // Only a code that IsPolygonErrorCode accepts leads on to the second method; others go
    // straight back to the caller.
    if (!IsPolygonErrorCode(err)) {
        Logger::Error(kTag,
                      GS::UniString::Printf(GS::UniString("Failed to create zone with error code %d"), err));
        return err;
    }
    Logger::Info(
        kTag,
        GS::UniString::Printf(
            GS::UniString("Inner Edge method failed with polygon error %d, trying Reference Line fallback"),
            err));
    // From here on the caller gets the code of the second attempt; that of the first is only in
    // the log.
    err = TryCreateZone(point, true, zoneGuid);
    if (err == NoError) {
        Logger::Info(kTag, GS::UniString("Successfully created zone with Reference Line fallback (GUID: ") +
                               APIGuidToString(zoneGuid) + ")");
        return NoError;
    }
    Logger::Error(kTag,
                  GS::UniString::Printf(
                      GS::UniString("Failed to create zone at this location (error: %d). Both methods failed "
                                    "(Inner Edge, Reference Line). The point may not be inside a fully "
                                    "enclosed space with walls."),
                      err));
    return err;
}

GSErrCode TemporaryZoneCreator::TryCreateZone(const API_Coord& point, bool referenceLine,
                                              API_Guid& zoneGuid) {
    Logger::Info(kTag, GS::UniString::Printf(GS::UniString("Trying %s method at (%.2f, %.2f)"),
                                             MethodName(referenceLine), point.x, point.y));
    auto element = ClearedRecord<API_Element>();
    ElementMemoGuard guard;
    API_ElementMemo& memo = guard.memo;
    element.header.type.typeID = API_ZoneID;
    GSErrCode err = ACAPI_Element_GetDefaults(&element, &memo);
    if (err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf(
                                GS::UniString("ACAPI_Element_GetDefaults failed with error code %d"), err));
        return err;
    }
    // No polygon of its own: the host detects the outline from the walls around the point.
    Tavro::Builders::ReleasePolygonHandles(memo);
    API_ZoneType& zone = element.zone;
    zone.manual = false;
    zone.refLineFlag = referenceLine;
    zone.stampGuid = APINULLGuid;
    zone.pos = point;
    zone.refPos = point;
    Tavro::Builders::CopyToUniField(zone.roomName, API_UniLongNameLen, GS::UniString("TempZone"));

    err = ACAPI_Element_Create(&element, &memo);
    if (err != NoError) {
        Logger::Info(kTag, GS::UniString::Printf(
                               GS::UniString("%s method failed with error code %d (0x%08X) on floor %d"),
                               MethodName(referenceLine), err, static_cast<unsigned>(err),
                               element.header.floorInd));
        return err;
    }
    zoneGuid = element.header.guid;
    return NoError;
}

GSErrCode TemporaryZoneCreator::DeleteTemporaryZone(const API_Guid& zoneGuid) {
    Logger::Info(kTag, "DeleteTemporaryZone - Deleting temporary zone");
    GS::Array<API_Guid> zones;
    zones.Push(zoneGuid);
    GSErrCode err = ACAPI_Element_Delete(zones);
    if (err != NoError)
        Logger::Error(kTag, GS::UniString::Printf(
                                GS::UniString("ACAPI_Element_Delete failed with error code %d"), err));
    else
        Logger::Info(kTag, "Successfully deleted temporary zone");
    return err;
}

GSErrCode
TemporaryZoneCreator::DeleteTemporaryZoneRetrying(const API_Guid& zoneGuid,
                                                  const std::function<void(GSErrCode)>& onFirstFailure) {
    const GSErrCode err = DeleteTemporaryZone(zoneGuid);
    if (err == NoError)
        return NoError;
    // Must hold a callable: an empty std::function throws here, before the second attempt. The
    // callback is also the only way for the caller to learn the first code, because the return
    // value is that of the second attempt.
    onFirstFailure(err);
    return DeleteTemporaryZone(zoneGuid);
}
