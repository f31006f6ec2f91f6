#include "Bridge/SelectionCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Core/HostRecords.hpp"
#include "UI/TavroPalette.hpp"

#include "ACAPinc.h"

namespace JSCommands {

GS::Ref<JS::Base> SelectionCommands::GetSelection(GS::Ref<JS::Base>) {
    if (TavroPalette::HasStoredZoneData())
        return GS::Ref<JS::Base>(new JS::Value(TavroPalette::GetStoredZoneData()));

    API_SelectionInfo selectionInfo = {};
    GS::Array<API_Neig> selNeigs;
    ACAPI_Selection_Get(&selectionInfo, &selNeigs, false, false, API_InsidePartially);
    if (selectionInfo.marquee.coords != nullptr)
        BMKillHandle(reinterpret_cast<GSHandle*>(&selectionInfo.marquee.coords));

    GS::UniString text("[");
    bool first = true;
    for (const API_Neig& neig : selNeigs) {
        auto head = ClearedRecord<API_Elem_Head>();
        head.guid = neig.guid;
        ACAPI_Element_GetHeader(&head);
        if (head.type.typeID != API_ZoneID)
            continue;
        if (!first)
            text.Append(GS::UniString(","));
        first = false;
        text.Append(GS::UniString("\""));
        text.Append(JSCommandWrapper::EscapeJsonString(APIGuid2GSGuid(neig.guid).ToUniString()));
        text.Append(GS::UniString("\""));
    }
    text.Append(GS::UniString("]"));
    return GS::Ref<JS::Base>(new JS::Value(text));
}

} // namespace JSCommands
