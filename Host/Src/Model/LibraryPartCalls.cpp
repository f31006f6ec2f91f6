#include "ACAPinc.h"

GSErrCode ACAPI_LibraryPart_GetNum(Int32* count) {
    if (count != nullptr)
        *count = 0;
    return APIERR_NOTSUPPORTED;
}
GSErrCode ACAPI_LibraryPart_Get(API_LibPart*) {
    return APIERR_NOTSUPPORTED;
}
GSErrCode ACAPI_LibraryPart_Search(API_LibPart*, bool, bool) {
    return APIERR_NOTSUPPORTED;
}
