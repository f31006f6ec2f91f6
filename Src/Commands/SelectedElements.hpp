#pragma once

#include "ACAPinc.h"

// The selected elements in selection order, with the marquee's handle released. When the host
// cannot give the selection, the ERROR "ACAPI_Selection_Get failed (code: %d)" is logged under the
// tag and the list is empty.
GS::Array<API_Neig> SelectedNeigs(const GS::UniString& tag);
