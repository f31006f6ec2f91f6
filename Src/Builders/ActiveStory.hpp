#pragma once

#include "ACAPinc.h"

namespace Tavro::Builders {

// The index of the host's active story; 0 when the story settings cannot be read, and then the
// host's code is returned.
GSErrCode ReadActiveStory(short& floor);

} // namespace Tavro::Builders
