#include "ACAPinc.h"

GSErrCode ACAPI_Attribute_GetNum(API_AttrTypeID, UInt32& count) {
    count = 0;
    return APIERR_NOTSUPPORTED;
}
GSErrCode ACAPI_Attribute_Get(API_Attribute*) {
    return APIERR_NOTSUPPORTED;
}
GSErrCode ACAPI_Attribute_Create(API_Attribute*, API_AttributeDefExt*) {
    return APIERR_NOTSUPPORTED;
}
GSErrCode ACAPI_Attribute_Modify(API_Attribute*, API_AttributeDefExt*) {
    return APIERR_NOTSUPPORTED;
}
GSErrCode ACAPI_Attribute_GetDefExt(API_AttrTypeID, API_AttributeIndex, API_AttributeDefExt*) {
    return APIERR_NOTSUPPORTED;
}
GSErrCode ACAPI_DisposeAttrDefsHdlsExt(API_AttributeDefExt*) {
    return NoError;
}
