#include "DGDialog.hpp"

#include "Core/HostCalls.hpp"
#include "PanelState.hpp"

namespace DG {

void ModelessBase::Show(short) {
    EnterCall("DG::ModelessBase::Show");
    PanelState& state = PanelAccess::State(*this);
    const bool opens = !state.visible;
    state.visible = true;
    if (!opens || !state.processingEvents)
        return;
    const std::vector<PanelObserver*> observers = state.observers; // an observer may detach itself
    for (PanelObserver* observer : observers)
        observer->PanelOpened(PanelOpenEvent(state.panel));
}

void ModelessBase::Hide() {
    EnterCall("DG::ModelessBase::Hide");
    PanelAccess::State(*this).visible = false;
}

bool ModelessBase::IsVisible() const {
    return PanelAccess::State(*this).visible;
}

void ModelessBase::BeginEventProcessing() {
    EnterCall("DG::ModelessBase::BeginEventProcessing");
    PanelAccess::State(*this).processingEvents = true;
}

void ModelessBase::EndEventProcessing() {
    HostCalls::Enter("DG::ModelessBase::EndEventProcessing"); // recorded; never fails, destructors call it
    PanelAccess::State(*this).processingEvents = false;
}

Palette::Palette(GSResModule resModule, short resId, GSResModule, const GS::Guid& guid)
    : ModelessBase(resModule, resId, guid) {
    // The base has already built and listed the panel, so a throw here runs its destructor, which
    // takes it off again.
    EnterCall("DG::Palette");
}

} // namespace DG
