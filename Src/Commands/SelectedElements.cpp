#include "Commands/SelectedElements.hpp"

#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

GS::Array<API_Element> SelectedElements(const GS::UniString& tag,
                                        const std::function<bool(const API_Element&)>& keep) {
    API_SelectionInfo selectionInfo = {};
    GS::Array<API_Neig> neigs;
    GSErrCode err = ACAPI_Selection_Get(&selectionInfo, &neigs, false, false, API_InsidePartially);
    if (selectionInfo.marquee.coords != nullptr)
        BMKillHandle(reinterpret_cast<GSHandle*>(&selectionInfo.marquee.coords));
    GS::Array<API_Element> elements;
    if (err != NoError) {
        Logger::Error(tag,
                      GS::UniString::Printf(GS::UniString("ACAPI_Selection_Get failed (code: %d)"), err));
        return elements;
    }
    for (const API_Neig& neig : neigs) {
        auto element = ClearedRecord<API_Element>();
        element.header.guid = neig.guid;
        if (ACAPI_Element_Get(&element) == NoError && keep(element))
            elements.Push(element);
    }
    return elements;
}
