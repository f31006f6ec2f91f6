#pragma once

#include "ACAPinc.h"

namespace Tavro::Builders {

// The project's story settings as one read: the numbers are copied and the host's story list is
// released before Read returns, on every path.
class StorySettings {
public:
    GSErrCode Read();

    short First() const { return first; }
    short Last() const { return last; }
    // The index of the active story; 0 when the settings could not be read.
    short Active() const { return active; }
    bool SkipNullFloor() const { return skipNullFloor; }
    // The level (m) of the story with that index; false when the list has no such story.
    bool Level(short index, double& levelM) const;

private:
    short first = 0;
    short last = -1;
    short active = 0;
    bool skipNullFloor = false;
    GS::Array<double> levels; // from the first story up, as listed
};

} // namespace Tavro::Builders
