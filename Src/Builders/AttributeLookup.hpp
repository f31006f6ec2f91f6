#pragma once

#include "ACAPinc.h"

namespace Tavro::Builders {

// Whether ACAPI_Attribute_Get found no such attribute: by index the host answers
// APIERR_BADINDEX, by name APIERR_BADNAME.
inline bool IsNoSuchAttribute(GSErrCode err) {
    return err == APIERR_BADINDEX || err == APIERR_BADNAME;
}

} // namespace Tavro::Builders
