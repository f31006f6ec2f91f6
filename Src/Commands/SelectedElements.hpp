#pragma once

#include "ACAPinc.h"

#include <functional>

// The records of the selected elements that can be read and that `keep` accepts, in selection
// order; the marquee's handle is released. When the host cannot give the selection, the ERROR
// "ACAPI_Selection_Get failed (code: %d)" is logged under the tag and the list is empty.
GS::Array<API_Element> SelectedElements(const GS::UniString& tag,
                                        const std::function<bool(const API_Element&)>& keep);
