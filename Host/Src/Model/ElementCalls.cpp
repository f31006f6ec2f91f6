#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Project.hpp"

GSErrCode ACAPI_Element_GetHeader(API_Elem_Head* elementHead, UInt32) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_GetHeader"))
        return err;
    if (elementHead == nullptr)
        return APIERR_BADPARS;
    const Model::StoredElement* element = Model::TheProject().elements.Find(elementHead->guid);
    if (element == nullptr)
        return APIERR_BADID;
    *elementHead = element->head;
    return NoError;
}
