#include "Builders/StoryMappingUtils.hpp"

namespace Tavro::Builders {

short StoryMappingUtils::GetFloorIndexForElevation(double, const ElevationToFloorMap&) {
    return 0;
}

GSErrCode StoryMappingUtils::BuildElevationToFloorMap(ElevationToFloorMap&, short&) {
    return APIERR_NOTFOUND;
}

} // namespace Tavro::Builders
