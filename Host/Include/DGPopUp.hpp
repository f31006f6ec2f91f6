/*
 * Defines the event and observer interface through which a pop-up item reports a changed
 * selection.
 */
#pragma once

#include "DGItem.hpp"

namespace DG {

class PopUpChangeEvent {
public:
    PopUpChangeEvent(Item* source, short previousSelection)
        : source(source), previousSelection(previousSelection) {}
    Item* GetSource() const { return source; }
    // The event carries just the old selection, not the new one.
    short GetPreviousSelection() const { return previousSelection; }

private:
    Item* source;
    short previousSelection;
};

class PopUpObserver {
public:
    virtual ~PopUpObserver();
    virtual void PopUpChanged(const PopUpChangeEvent& ev);
};

} // namespace DG
