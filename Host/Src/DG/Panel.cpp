#include "DGPanel.hpp"

#include "BrowserPages.hpp"
#include "Core/HostCalls.hpp"
#include "DialogResource.hpp"
#include "PanelState.hpp"

#include <algorithm>

namespace DG {

std::vector<PanelState*>& LivePanels() {
    static auto* panels = new std::vector<PanelState*>();
    return *panels;
}

void EnterCall(const char* name) {
    if (GSErrCode err = HostCalls::Enter(name))
        throw GS::GSException(GS::UniString::Printf(GS::UniString("%s failed (error %d)"), name, err));
}

// The pointer leads into the items vector, so it holds only as long as the vector is neither
// resized nor destroyed.
ItemState* PanelState::FindItem(short id) {
    for (auto& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

PanelObserver::~PanelObserver() = default;
void PanelObserver::PanelOpened(const PanelOpenEvent&) {}
void PanelObserver::PanelCloseRequested(const PanelCloseRequestEvent&, bool*) {}
void PanelObserver::PanelResized(const PanelResizeEvent&) {}

Panel::Panel(GSResModule resModule, short resId, const GS::Guid& guid) {
    DialogResources::DialogResource dialog;
    // Checked before the state is allocated, since the destructor does not run for a constructor
    // that throws.
    if (!DialogResources::Find(resModule, resId, &dialog))
        throw GS::GSException(
            GS::UniString::Printf(GS::UniString("Dialog resource %d not found."), int(resId)));
    state = new PanelState();
    state->panel = this;
    state->guid = guid;
    state->resId = resId;
    state->title = dialog.title;
    state->width = dialog.width;
    state->height = dialog.height;
    state->growable = dialog.growable;
    // Ids follow the order of the resource from 1, so its third item gets id 3.
    short id = 1;
    for (const auto& resource : dialog.items) {
        ItemState item;
        item.id = id++;
        item.kind = resource.kind;
        item.left = resource.left;
        item.top = resource.top;
        item.width = resource.width;
        item.height = resource.height;
        item.text = resource.text;
        // Other kinds keep a null browser pointer, which is how browser calls recognise an item
        // that is not a browser.
        if (item.kind == "Browser")
            item.browser = std::make_shared<BrowserState>(BrowserState{BrowserPages::MakePage(), {}, {}});
        state->items.push_back(std::move(item));
    }
    LivePanels().push_back(state);
}

Panel::~Panel() {
    auto& panels = LivePanels();
    // The list must not keep a pointer to the state deleted below.
    panels.erase(std::remove(panels.begin(), panels.end(), state), panels.end());
    // With a null panel pointer, later calls on these objects throw and their destructors return
    // early.
    for (auto& item : state->items)
        for (Item* object : item.objects)
            ItemAccess::Orphan(*object);
    delete state;
}

void Panel::Attach(PanelObserver& observer) {
    if (std::find(state->observers.begin(), state->observers.end(), &observer) == state->observers.end())
        state->observers.push_back(&observer);
}

void Panel::Detach(PanelObserver& observer) {
    auto& observers = state->observers;
    observers.erase(std::remove(observers.begin(), observers.end(), &observer), observers.end());
}

void Panel::SetTitle(const GS::UniString& title) {
    EnterCall("DG::Panel::SetTitle");
    state->title = title;
}

GS::UniString Panel::GetTitle() const {
    return state->title;
}
short Panel::GetWidth() const {
    return state->width;
}
short Panel::GetHeight() const {
    return state->height;
}
short Panel::GetItemCount() const {
    return static_cast<short>(state->items.size());
}

void Panel::DisableItems() {
    EnterCall("DG::Panel::DisableItems");
    for (auto& item : state->items)
        item.enabled = false;
}

void Panel::EnableItems() {
    EnterCall("DG::Panel::EnableItems");
    for (auto& item : state->items)
        item.enabled = true;
}

void Panel::BeginMoveResizeItems() {
    EnterCall("DG::Panel::BeginMoveResizeItems");
    ++state->moveResizeDepth;
}

void Panel::EndMoveResizeItems() {
    EnterCall("DG::Panel::EndMoveResizeItems");
    // An End without a matching Begin leaves the depth at 0 instead of taking it below.
    if (state->moveResizeDepth > 0)
        --state->moveResizeDepth;
}

} // namespace DG
