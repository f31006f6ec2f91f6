/*
 * Gets the zone text for a clicked point and adds that point to it as "reference". One undo step
 * creates a temporary zone, reads its text and deletes it; if that yields no text, the wall-based
 * detector is tried. Either text then takes the same path: it is parsed, checked for a reported
 * failure, given the reference and written out again. Errors are logged and returned in the
 * result.
 */
#include "ZoneBoundary/ZoneBoundaryUtils.hpp"

#include "Commands/PlanImportCommands.hpp"
#include "Core/Logger.hpp"
#include "Data/JsonText.hpp"
#include "ZoneBoundary/TemporaryZoneCreator.hpp"
#include "ZoneBoundary/WallBasedBoundaryDetector.hpp"
#include "ZoneBoundary/ZoneBoundaryCommands.hpp"

#include "ACAPinc.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

const char* const kTag = "ZoneBoundaryUtils";

// The other fields keep their defaults, so a failed result has success false, an empty zoneJson
// and a reference of 0, 0.
ZoneBoundaryUtils::ZoneExtractionResult Failure(const GS::UniString& error) {
    ZoneBoundaryUtils::ZoneExtractionResult result;
    result.errorMessage = error;
    return result;
}

// Returns nothing on purpose: a zone that cannot be deleted is logged, but the text already read
// from it is still used.
void DeleteOrReport(const API_Guid& zone) {
    const GSErrCode err = TemporaryZoneCreator::DeleteTemporaryZoneRetrying(zone, [](GSErrCode first) {
        Logger::Warning(
            kTag, GS::UniString::Printf(GS::UniString("Failed to delete temporary zone (error: %d)"), first));
    });
    if (err == NoError) {
        Logger::Info(kTag, "Successfully deleted temporary zone");
        return;
    }
    Logger::Error(kTag,
                  GS::UniString("Temporary zone ") + APIGuidToString(zone) +
                      GS::UniString::Printf(
                          GS::UniString(" could not be deleted and stays in the model (error: %d)"), err));
}

// The body of the undo step: a temporary zone, its zone text, and the zone deleted again.
GSErrCode ExtractThroughTemporaryZone(const API_Coord& point, API_Guid& zone, GS::UniString& zoneText) {
    const GSErrCode err = TemporaryZoneCreator::CreateTemporaryZoneAtPoint(point, zone);
    if (err != NoError) {
        Logger::Error(
            kTag, GS::UniString::Printf(GS::UniString("Failed to create temporary zone (error: %d)"), err));
        return err;
    }
    Logger::Info(kTag, "Successfully created temporary zone");
    zoneText = JSCommands::ZoneBoundaryCommands::ExtractZoneBoundaryAsJSON(zone);
    // Runs before the text is looked at, so the zone is also deleted when its outline gave no
    // text.
    DeleteOrReport(zone);
    // An empty zoneText can accompany NoError here, which is why the caller tests both.
    return NoError;
}

} // namespace

ZoneBoundaryUtils::ZoneExtractionResult ZoneBoundaryUtils::ExtractZoneDataAtPoint(const API_Coord& point) {
    Logger::Debug(kTag, GS::UniString::Printf(
                            GS::UniString("ExtractZoneDataAtPoint: Starting extraction at (%.2f, %.2f)"),
                            point.x, point.y));
    // The point arrives in metres while the zone text is in millimetres: (2.5, 1.2) becomes (2500,
    // 1200).
    const double referenceX = point.x * 1000.0;
    const double referenceY = point.y * 1000.0;

    API_Guid zone = APINULLGuid;
    GS::UniString zoneText;
    const GSErrCode code =
        ACAPI_CallUndoableCommand(GS::UniString("Extract Zone Boundary"), [&]() -> GSErrCode {
            return ExtractThroughTemporaryZone(point, zone, zoneText);
        });
    // The second condition covers a zone that was created but whose outline could not be turned
    // into text.
    if (code != NoError || zoneText.IsEmpty()) {
        Logger::Info(kTag, "Temporary zone creation failed, falling back to wall-based boundary detection");
        GS::UniString detected;
        if (!WallBasedBoundaryDetector::DetectBoundaryAtPoint(point, detected) || detected.IsEmpty()) {
            // The code shown is that of the undo step, not of the detector. It is 0 when the zone
            // was created but gave no text.
            const GS::UniString error = GS::UniString::Printf(
                GS::UniString(
                    "Failed to extract zone boundary (error: %d). Automatic zone creation failed and "
                    "wall-based detection could not find an enclosed area. Try placing a zone manually "
                    "in Archicad first."),
                code);
            Logger::Error(kTag, error);
            return Failure(error);
        }
        Logger::Info(kTag, "Wall-based boundary detection succeeded");
        zoneText = detected;
    }

    const Utf8Text utf8(zoneText);
    rapidjson::Document document;
    document.Parse(utf8.Bytes(), utf8.Length());
    if (document.HasParseError()) {
        Logger::Error(kTag, GS::UniString::Printf(GS::UniString("JSON parse error at offset %u"),
                                                  static_cast<unsigned>(document.GetErrorOffset())));
        return Failure(GS::UniString("Failed to parse zone data JSON"));
    }
    if (!document.IsObject()) {
        Logger::Error(kTag, "Zone data is not a JSON object");
        return Failure(GS::UniString("Invalid zone data format"));
    }
    auto success = document.FindMember("success");
    // Only an explicit false counts as a failure. A text without "success", or with a value that
    // is not a boolean, goes on.
    if (success != document.MemberEnd() && success->value.IsBool() && !success->value.GetBool()) {
        GS::UniString error("Failed to extract zone boundary data");
        auto message = document.FindMember("error");
        if (message != document.MemberEnd() && message->value.IsString())
            error = GS::UniString(message->value.GetString(), message->value.GetStringLength(), CC_Default);
        Logger::Error(kTag, error);
        return Failure(error);
    }

    // Values added to the document must use its own allocator, so that their memory lives as long
    // as the document does.
    auto& allocator = document.GetAllocator();
    rapidjson::Value reference(rapidjson::kObjectType);
    reference.AddMember("x", rapidjson::Value(referenceX), allocator);
    reference.AddMember("y", rapidjson::Value(referenceY), allocator);
    // AddMember does not look for an existing name, so adding blindly could leave two "reference"
    // members. In both branches RapidJSON moves the value, leaving `reference` null afterwards.
    auto existing = document.FindMember("reference");
    if (existing != document.MemberEnd())
        existing->value = reference;
    else
        document.AddMember("reference", reference, allocator);

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Digits after the tenth decimal place are cut off, not rounded.
    writer.SetMaxDecimalPlaces(10);
    // The writer refuses NaN and infinity: such a text would be no JSON.
    if (!document.Accept(writer)) {
        Logger::Error(kTag, "Zone data holds a number that is not finite");
        return Failure(GS::UniString("Zone data holds a number that is not finite"));
    }
    // Placed after the last check that can fail, so a failed extraction does not replace the
    // cached point with one that has no room.
    JSCommands::PlanImportCommands::SetCachedReferencePoint(referenceX, referenceY);
    Logger::Info(kTag, "Successfully extracted zone boundary data with reference point");
    ZoneExtractionResult result;
    result.success = true;
    result.zoneJson = GS::UniString(buffer.GetString(), static_cast<USize>(buffer.GetSize()), CC_Default);
    result.referenceX = referenceX;
    result.referenceY = referenceY;
    return result;
}
