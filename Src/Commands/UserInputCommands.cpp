#include "Commands/UserInputCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Core/Logger.hpp"
#include "ZoneBoundary/ZoneBoundaryUtils.hpp"

#include "ACAPinc.h"

#include <cmath>
#include <cstring>

namespace JSCommands {

namespace {

const char* const kTag = "UserInputCommands";

} // namespace

GS::Ref<JS::Base> UserInputCommands::GetZoneAtPoint(GS::Ref<JS::Base>) {
    Logger::Debug(kTag, "GetZoneAtPoint: Prompting user for point input");
    API_GetPointType pointInfo = {};
    std::strncpy(pointInfo.prompt, "Click inside a room to find enclosing walls",
                 sizeof pointInfo.prompt - 1);
    const GSErrCode err = ACAPI_UserInput_GetPoint(&pointInfo, nullptr, nullptr);
    if (err == APIERR_CANCEL) {
        Logger::Info(kTag, "GetZoneAtPoint: User cancelled point selection");
        return JSCommandWrapper::CreateErrorResponse(GS::UniString("User cancelled point selection"));
    }
    if (err != NoError) {
        const GS::UniString text =
            GS::UniString::Printf(GS::UniString("Failed to get point input (error: %d)"), err);
        Logger::Error(kTag, text);
        return JSCommandWrapper::CreateErrorResponse(text);
    }
    const API_Coord3D& clicked = pointInfo.pos;
    Logger::Debug(kTag,
                  GS::UniString::Printf(GS::UniString("GetZoneAtPoint: User clicked at (%.2f, %.2f, %.2f)"),
                                        clicked.x, clicked.y, clicked.z));
    if (!std::isfinite(clicked.x) || !std::isfinite(clicked.y)) {
        Logger::Error(kTag, "Invalid point coordinates (NaN or infinity)");
        return JSCommandWrapper::CreateErrorResponse(GS::UniString("Invalid point coordinates"));
    }
    API_Coord point {};
    point.x = clicked.x;
    point.y = clicked.y;
    const ZoneBoundaryUtils::ZoneExtractionResult result = ZoneBoundaryUtils::ExtractZoneDataAtPoint(point);
    if (!result.success) {
        Logger::Error(kTag, result.errorMessage);
        return JSCommandWrapper::CreateErrorResponse(result.errorMessage);
    }
    Logger::Info(kTag, "GetZoneAtPoint: Successfully returned zone boundary data with clicked point");
    return GS::Ref<JS::Base>(new JS::Value(result.zoneJson));
}

} // namespace JSCommands
