/*
 * Implements item objects as thin handles: each holds a panel pointer and an id, while text, size
 * and enabled state sit in the panel's ItemState and are looked up on each access. Construction
 * enters the object in that state and destruction removes it, so a dying panel can reach its
 * remaining items and clear their panel pointer. Button observers are kept in the item object
 * itself.
 */
#include "DGButton.hpp"
#include "DGItem.hpp"
#include "DGPopUp.hpp"

#include "PanelState.hpp"

#include <algorithm>

namespace DG {

namespace {

// Throws NullPointerException once the panel is gone and IllegalArgumentException for an id the
// panel lacks. The reference points into the panel's own data and ends with the panel.
ItemState& StateOf(const Panel* panel, short id) {
    if (panel == nullptr)
        throw GS::NullPointerException(GS::UniString("The item's panel no longer exists."));
    ItemState* item = PanelAccess::State(*panel).FindItem(id);
    if (item == nullptr)
        throw GS::IllegalArgumentException(
            GS::UniString::Printf(GS::UniString("Dialog item %d not found."), int(id)));
    return *item;
}

} // namespace

Item::Item(const Panel& panel, short item) : Item(panel, item, nullptr) {}

Item::Item(const Panel& panel, short item, const char* kind) : panel(const_cast<Panel*>(&panel)), id(item) {
    ItemState& state = StateOf(this->panel, id);
    // A null kind accepts any item; otherwise the name must equal the resource's kind exactly.
    if (kind != nullptr && state.kind != kind)
        throw GS::IllegalArgumentException(GS::UniString::Printf(
            GS::UniString("Dialog item %d is a %s, not a %s."), int(id), state.kind.c_str(), kind));
    // Comes after the checks, because a constructor that throws runs no destructor to take the
    // entry out again.
    state.objects.push_back(this);
}

Item::~Item() {
    // The panel died first and took its item states with it, so there is no entry to remove.
    if (panel == nullptr)
        return;
    if (ItemState* state = PanelAccess::State(*panel).FindItem(id))
        state->objects.erase(std::remove(state->objects.begin(), state->objects.end(), this),
                             state->objects.end());
}

void Item::Enable() {
    SetStatus(true);
}
void Item::Disable() {
    SetStatus(false);
}

void Item::SetStatus(bool enable) {
    EnterCall("DG::Item::SetStatus");
    StateOf(panel, id).enabled = enable;
}

bool Item::IsEnabled() const {
    return StateOf(panel, id).enabled;
}

void Item::Move(short hDisp, short vDisp) {
    MoveAndResize(hDisp, vDisp, 0, 0);
}
void Item::Resize(short hGrow, short vGrow) {
    MoveAndResize(0, 0, hGrow, vGrow);
}

void Item::MoveAndResize(short hDisp, short vDisp, short hGrow, short vGrow) {
    EnterCall("DG::Item::MoveAndResize");
    ItemState& state = StateOf(panel, id);
    state.left = static_cast<short>(state.left + hDisp);
    state.top = static_cast<short>(state.top + vDisp);
    // Sizes stop at zero: a width of 30 grown by -50 becomes 0, not -20. Positions have no such
    // limit.
    state.width = static_cast<short>(std::max(0, state.width + hGrow));
    state.height = static_cast<short>(std::max(0, state.height + vGrow));
}

short Item::GetWidth() const {
    return StateOf(panel, id).width;
}
short Item::GetHeight() const {
    return StateOf(panel, id).height;
}

GS::UniString Item::GetItemText() const {
    return StateOf(panel, id).text;
}

void Item::SetItemText(const GS::UniString& text) {
    // This call is recorded as SetText, not under the method's own name.
    EnterCall("DG::Item::SetText");
    StateOf(panel, id).text = text;
}

ButtonItemObserver::~ButtonItemObserver() = default;
void ButtonItemObserver::ButtonClicked(const ButtonClickEvent&) {}

void ButtonItem::Attach(ButtonItemObserver& observer) {
    // Attaching twice keeps a single entry.
    if (std::find(observers.begin(), observers.end(), &observer) == observers.end())
        observers.push_back(&observer);
}

void ButtonItem::Detach(ButtonItemObserver& observer) {
    observers.erase(std::remove(observers.begin(), observers.end(), &observer), observers.end());
}

PopUpObserver::~PopUpObserver() = default;
void PopUpObserver::PopUpChanged(const PopUpChangeEvent&) {}

} // namespace DG
