#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "GSMemory.hpp"
#include "Project.hpp"

#include <cstring>

GSErrCode ACAPI_Selection_Get(API_SelectionInfo* selectionInfo, GS::Array<API_Neig>* selNeigs, bool, bool,
                              API_SelRelativePosID) {
    if (selNeigs != nullptr)
        selNeigs->Clear();
    if (selectionInfo != nullptr)
        *selectionInfo = API_SelectionInfo();
    if (GSErrCode err = HostCalls::Enter("ACAPI_Selection_Get"))
        return err;
    if (selectionInfo == nullptr)
        return APIERR_BADPARS;
    const Model::Project& project = Model::TheProject();
    const Model::Selection& selection = project.undoable.selection;
    Int32 count = 0;
    for (const API_Guid& guid : selection.elements) {
        if (!project.Elements().Contains(guid))
            continue;
        ++count;
        if (selNeigs != nullptr) {
            API_Neig neig {};
            neig.guid = guid;
            selNeigs->Push(neig);
        }
    }
    selectionInfo->sel_nElem = count;
    selectionInfo->sel_nElemEdit = count;
    if (selection.hasMarquee) {
        selectionInfo->typeID = API_MarqueePoly;
        auto size = static_cast<Int32>(selection.marquee.size() * sizeof(API_Coord));
        GSHandle handle = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
        if (handle == nullptr)
            return APIERR_MEMFULL;
        if (size > 0)
            std::memcpy(*handle, selection.marquee.data(), static_cast<std::size_t>(size));
        selectionInfo->marquee.coords = reinterpret_cast<API_Coord**>(handle);
    } else {
        selectionInfo->typeID = count > 0 ? API_SelElems : API_SelEmpty;
    }
    return NoError;
}
