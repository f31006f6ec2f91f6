#include "Commands/SelectedElements.hpp"

#include "Core/Logger.hpp"

GS::Array<API_Neig> SelectedNeigs(const GS::UniString& tag) {
    API_SelectionInfo selectionInfo = {};
    GS::Array<API_Neig> neigs;
    GSErrCode err = ACAPI_Selection_Get(&selectionInfo, &neigs, false, false, API_InsidePartially);
    if (selectionInfo.marquee.coords != nullptr)
        BMKillHandle(reinterpret_cast<GSHandle*>(&selectionInfo.marquee.coords));
    if (err != NoError) {
        Logger::Error(tag,
                      GS::UniString::Printf(GS::UniString("ACAPI_Selection_Get failed (code: %d)"), err));
        return {};
    }
    return neigs;
}
