#include "Builders/DoorLibraryManager.hpp"
// TEMPORARY until the host headers land
namespace Tavro::Builders {
Int32 DoorLibraryManager::GetDoorLibraryIndex() {
    return 0;
}
void DoorLibraryManager::InvalidateCache() {}
} // namespace Tavro::Builders
