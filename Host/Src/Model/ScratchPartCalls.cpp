#include "ACAPinc.h"
#include "Core/HostCalls.hpp"

namespace {
GSErrCode NotYet(const char* call) {
    if (GSErrCode err = HostCalls::Enter(call))
        return err;
    return APIERR_NOTSUPPORTED;
}
} // namespace

GSErrCode ACAPI_LibraryPart_Create(const API_LibPart*) {
    return NotYet("ACAPI_LibraryPart_Create");
}
GSErrCode ACAPI_LibraryPart_NewSection(const API_LibPartSection*) {
    return NotYet("ACAPI_LibraryPart_NewSection");
}
GSErrCode ACAPI_LibraryPart_WriteSection(Int32, GSConstPtr) {
    return NotYet("ACAPI_LibraryPart_WriteSection");
}
GSErrCode ACAPI_LibraryPart_EndSection() {
    return NotYet("ACAPI_LibraryPart_EndSection");
}
GSErrCode ACAPI_LibraryPart_GetSect_ParamDef(const API_LibPart*, API_AddParType**, double*, double*, GSHandle,
                                             GSHandle*, GS::UniString*) {
    return NotYet("ACAPI_LibraryPart_GetSect_ParamDef");
}
GSErrCode ACAPI_LibraryPart_SetDetails_ParamDef(const API_LibPart*, GSHandle, const API_LibPartDetails*) {
    return NotYet("ACAPI_LibraryPart_SetDetails_ParamDef");
}
GSErrCode ACAPI_LibraryPart_AddSection(const API_LibPartSection*, GSHandle, GS::UniString*) {
    return NotYet("ACAPI_LibraryPart_AddSection");
}
GSErrCode ACAPI_LibraryPart_Save(API_LibPart*) {
    return NotYet("ACAPI_LibraryPart_Save");
}
