/*
 * Looks up live dialog panels by identifier and plays the user's part on them: reading what they
 * show, clicking, closing and resizing. The functions keep no state of their own; they work on the
 * list that DG::LivePanels returns. A query copies values out, while an action first checks that
 * the panel can take the input and then calls the registered observers directly, so their handlers
 * have finished by the time it returns.
 */
#include "PaletteDriver.hpp"

#include "DG/PanelState.hpp"

namespace HostDriver {

namespace {

// Searches from the back, so when several panels share an identifier the last one in the list
// wins. The result is null when none matches.
DG::PanelState* Newest(const GS::Guid& guid) {
    auto& panels = DG::LivePanels();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if ((*it)->guid == guid)
            return *it;
    return nullptr;
}

// Accepts null, so callers can pass the result of Newest straight in. ClickItem tests the same
// conditions one by one because it reports which of them failed.
bool ReceivesEvents(const DG::PanelState* panel) {
    return panel != nullptr && panel->visible && panel->processingEvents;
}

} // namespace

PaletteInfo Palette(const GS::Guid& guid) {
    PaletteInfo info;
    DG::PanelState* panel = Newest(guid);
    if (panel == nullptr)
        return info;
    info.exists = true;
    info.visible = panel->visible;
    info.processingEvents = panel->processingEvents;
    info.title = panel->title;
    info.width = panel->width;
    info.height = panel->height;
    // The braces fill PaletteItem by position, so their order must follow its field declarations;
    // swapping two of the short fields would still compile.
    for (const auto& item : panel->items)
        info.items.push_back(
            {item.id, item.kind, item.text, item.left, item.top, item.width, item.height, item.enabled});
    return info;
}

int LivePaletteCount(const GS::Guid& guid) {
    int count = 0;
    for (const DG::PanelState* panel : DG::LivePanels())
        count += panel->guid == guid ? 1 : 0;
    return count;
}

const char* ClickOutcomeName(ClickOutcome outcome) {
    switch (outcome) {
    case ClickOutcome::Delivered:
        return "delivered";
    case ClickOutcome::NoPalette:
        return "no such palette";
    case ClickOutcome::Hidden:
        return "the palette is hidden";
    case ClickOutcome::NotProcessingEvents:
        return "the palette processes no events";
    case ClickOutcome::NoItem:
        return "no such item";
    case ClickOutcome::NotAButton:
        return "the item is not a button";
    case ClickOutcome::Disabled:
        return "the item is disabled";
    }
    // Reached only for a value outside the enumerators.
    return "unknown";
}

ClickOutcome ClickItem(const GS::Guid& guid, short item) {
    DG::PanelState* panel = Newest(guid);
    if (panel == nullptr)
        return ClickOutcome::NoPalette;
    // The order of the checks decides which outcome is reported: a missing item on a hidden
    // palette gives NoItem, but a disabled button there gives Hidden.
    DG::ItemState* state = panel->FindItem(item);
    if (state == nullptr)
        return ClickOutcome::NoItem;
    if (state->kind != "Button")
        return ClickOutcome::NotAButton;
    if (!panel->visible)
        return ClickOutcome::Hidden;
    if (!panel->processingEvents)
        return ClickOutcome::NotProcessingEvents;
    if (!state->enabled)
        return ClickOutcome::Disabled;
    // Observers may destroy the palette while handling the click: work on copies.
    std::vector<DG::Item*> objects = state->objects;
    for (DG::Item* object : objects) {
        // Attached objects of other classes are skipped; a button without any observer still
        // counts as Delivered.
        auto* button = dynamic_cast<DG::ButtonItem*>(object);
        if (button == nullptr)
            continue;
        std::vector<DG::ButtonItemObserver*> observers = DG::ItemAccess::Observers(*button);
        for (DG::ButtonItemObserver* observer : observers)
            observer->ButtonClicked(DG::ButtonClickEvent(button));
    }
    return ClickOutcome::Delivered;
}

bool RequestClose(const GS::Guid& guid) {
    DG::PanelState* panel = Newest(guid);
    if (!ReceivesEvents(panel))
        return false;
    // Stays false when there are no observers. They all write to this one flag, so the last write
    // decides.
    bool accepted = false;
    std::vector<DG::PanelObserver*> observers = panel->observers;
    DG::Panel* source = panel->panel;
    for (DG::PanelObserver* observer : observers)
        observer->PanelCloseRequested(DG::PanelCloseRequestEvent(source), &accepted);
    return accepted;
}

bool ResizePalette(const GS::Guid& guid, short horizontalChange, short verticalChange) {
    DG::PanelState* panel = Newest(guid);
    if (!ReceivesEvents(panel) || !panel->growable)
        return false;
    // The new size is stored before the observers run, so they can already read it. A width of 300
    // with a change of -20 becomes 280, while the event carries -20.
    panel->width = static_cast<short>(panel->width + horizontalChange);
    panel->height = static_cast<short>(panel->height + verticalChange);
    std::vector<DG::PanelObserver*> observers = panel->observers;
    DG::Panel* source = panel->panel;
    for (DG::PanelObserver* observer : observers)
        observer->PanelResized(DG::PanelResizeEvent(source, horizontalChange, verticalChange));
    return true;
}

} // namespace HostDriver
