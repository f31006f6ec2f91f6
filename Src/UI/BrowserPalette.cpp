#include "UI/BrowserPalette.hpp"

#include "Bridge/JSCommandRegistry.hpp"
#include "Core/ConfigManager.hpp"
#include "Core/Logger.hpp"
#include "UI/PaletteRegistration.hpp"

#include "ResourceIds.h"

namespace {

const char* const kSelectionChangedScript = "TAVRO.archicad.onSelectionChanged ()";

void ReportScriptFailure(const GS::UniString& message) {
    GS::UniString line = GS::UniString("Failed to execute JavaScript: ") + message;
    ACAPI_WriteReport("%s", false, line.ToCStr().Get());
}

} // namespace

BrowserPalette::BrowserPalette(Int32 environment)
    : DG::Palette(ACAPI_GetOwnResModule(), ID_BROWSER_PALETTE, ACAPI_GetOwnResModule(), paletteGuid),
      browser(*this, ID_BROWSER_PALETTE_BROWSER), environment(environment) {
    // The palette observes its own panel events, so it attaches itself before event processing
    // starts; the destructor undoes both.
    Attach(*this);
    BeginEventProcessing();
}

BrowserPalette::~BrowserPalette() {
    Detach(*this);
    EndEventProcessing();
}

void BrowserPalette::CreateInstance(Int32 environment) {
    GS::Ref<BrowserPalette> palette(new BrowserPalette(environment));
    palette->InitBrowserControl();
    // The instance is published only after the browser is set up, so an exception during setup
    // leaves no half-built palette behind, and HasInstance stays false until then.
    instanceRef = palette;
    instance = palette.Get();
    ACAPI_KeepInMemory(true);
}

void BrowserPalette::DestroyInstance() {
    if (instance == nullptr)
        return;
    // The local reference keeps the palette alive while the static members are cleared, so code
    // that runs during its destruction already finds no instance.
    GS::Ref<BrowserPalette> palette = instanceRef;
    instance = nullptr;
    instanceRef.Clear();
    palette.Clear();
}

bool BrowserPalette::HasInstance() {
    return instance != nullptr;
}

BrowserPalette& BrowserPalette::GetInstance() {
    if (instance == nullptr)
        throw GS::NullPointerException();
    return *instance;
}

GSErrCode BrowserPalette::SelectionChangeHandler(const API_Neig*) {
    if (HasInstance())
        GetInstance().ExecuteJS(GS::UniString(kSelectionChangedScript));
    return NoError;
}

GSErrCode BrowserPalette::PaletteControlCallBack(Int32, API_PaletteMessageID messageID, GS::IntPtr param) {
    static const PaletteRegistration::PaletteActions actions = {
        HasInstance,
        [] { return GetInstance().IsVisible(); },
        [] { GetInstance().Show(); },
        [] { GetInstance().Hide(); },
        [] { GetInstance().DisableItems(); },
        [] { GetInstance().EnableItems(); },
        [] {
            if (HasInstance())
                GetInstance().Show();
        },
    };
    return PaletteRegistration::AnswerControlMessage(messageID, param, actions, "BrowserPalette");
}

GSErrCode BrowserPalette::RegisterPaletteControlCallBack() {
    return PaletteRegistration::Register(paletteGuid, PaletteControlCallBack);
}

void BrowserPalette::Show() {
    DG::ModelessBase::Show(DG_TOP);
}
void BrowserPalette::Hide() {
    DG::ModelessBase::Hide();
}
bool BrowserPalette::IsVisible() const {
    return DG::ModelessBase::IsVisible();
}

void BrowserPalette::LoadURL(const GS::UniString& url) {
    browser.LoadURL(url);
}

void BrowserPalette::ExecuteJS(const GS::UniString& script) {
    try {
        // The host answers false without a reason when the page did not run the script.
        if (!browser.ExecuteJS(script))
            ReportScriptFailure(script);
    } catch (const GS::GSException& e) {
        ReportScriptFailure(e.GetMessage());
    } catch (...) {
        ReportScriptFailure(GS::UniString("Unknown exception"));
    }
}

void BrowserPalette::SetPaletteTitle(const GS::UniString& text) {
    SetTitle(GS::UniString("Tavro - ") + text);
}

void BrowserPalette::InitBrowserControl() {
    GS::UniString address = ConfigManager::GetProductionUrl();
    // The plan page is a path below the production address; other environments open that address
    // itself.
    if (environment == PlanPage)
        address = ConfigManager::JoinUrl(address, GS::UniString("generate-plan"));
    browser.LoadURL(address);
    JSCommandRegistry::RegisterAllCommands(browser);
    ExecuteJS(GS::UniString("loadPluginVersion()"));
    // Sends the selection script once at the start, as the handler otherwise runs it only when the
    // selection changes.
    ExecuteJS(GS::UniString(kSelectionChangedScript));
}

// Closing only hides the palette: the instance and its loaded page remain, and Show brings them
// back.
void BrowserPalette::PanelCloseRequested(const DG::PanelCloseRequestEvent&, bool* accepted) {
    Hide();
    *accepted = true;
}

void BrowserPalette::PanelResized(const DG::PanelResizeEvent& ev) {
    BeginMoveResizeItems();
    // The browser changes by the same amounts as the panel, which keeps its margins constant.
    browser.Resize(ev.GetHorizontalChange(), ev.GetVerticalChange());
    EndMoveResizeItems();
}
