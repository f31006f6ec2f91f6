// The palettes' process-wide state, defined in this one file so that it is built in this order
// and destroyed in the reverse: at unload both singletons are released (the native palette's
// destructor takes the stored-room lock) before the lock itself goes.

#include "UI/BrowserPalette.hpp"
#include "UI/TavroPalette.hpp"

const GS::Guid TavroPalette::paletteGuid("{B3C7E5F1-9A2D-4E6F-8B4C-1D7F6E3A9C2B}");
const GS::Guid BrowserPalette::paletteGuid("{FEE27B6B-3873-4834-98B5-F0081AA4CD45}");

GS::Lock TavroPalette::storedZoneLock;

TavroPalette* TavroPalette::instance = nullptr;
GS::Ref<TavroPalette> TavroPalette::instanceRef;

BrowserPalette* BrowserPalette::instance = nullptr;
GS::Ref<BrowserPalette> BrowserPalette::instanceRef;
