#pragma once

#include "GSGuid.hpp"
#include "UniString.hpp"

#include <string>
#include <vector>

// The add-on's palettes as the user sees and handles them, found by their palette identifier.
namespace HostDriver {

struct PaletteItem {
    short id = 0;
    std::string kind; // "Button", "LeftText", "Browser"
    GS::UniString text;
    short left = 0;
    short top = 0;
    short width = 0;
    short height = 0;
    bool enabled = true;
};

struct PaletteInfo {
    bool exists = false;
    bool visible = false;
    bool processingEvents = false;
    GS::UniString title;
    short width = 0;
    short height = 0;
    std::vector<PaletteItem> items; // item 1 first
};

// The newest live palette with that identifier; exists is false when there is none.
PaletteInfo Palette(const GS::Guid& guid);
// How many palettes with that identifier exist.
int LivePaletteCount(const GS::Guid& guid);

enum class ClickOutcome { Delivered, NoPalette, Hidden, NotProcessingEvents, NoItem, NotAButton, Disabled };
const char* ClickOutcomeName(ClickOutcome outcome);
// Clicks a button as the user does: only a visible, enabled button of a palette that processes
// events reaches the add-on.
ClickOutcome ClickItem(const GS::Guid& guid, short item);
// The close box of a visible palette: true when the add-on accepted the close.
bool RequestClose(const GS::Guid& guid);
// Drags the palette's size by the given amounts; false when it is missing, hidden or not growable.
bool ResizePalette(const GS::Guid& guid, short horizontalChange, short verticalChange);

} // namespace HostDriver
