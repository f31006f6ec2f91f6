#include "UI/TavroPalette.hpp"

#include "Core/AddOnVersion.hpp"
#include "Core/ConfigManager.hpp"
#include "Core/Logger.hpp"
#include "Core/WebAddresses.hpp"
#include "UI/BrowserPalette.hpp"
#include "UI/PaletteRegistration.hpp"
#include "ZoneBoundary/ZoneBoundaryUtils.hpp"

#include "ResourceIds.h"

#include "Windows.h"

#include <cmath>
#include <cstring>

namespace {

// Plain texts: the palette's destructor may run while the library is unloaded.
const char* const kTag = "TavroPalette";

// With a wait between the tries, the calling thread is held for up to 9 x 200 ms = 1.8 s. The two
// failure messages spell out the number 10 and must change along with this one.
constexpr int kTriggerAttempts = 10;
constexpr DWORD kTriggerWaitMs = 200;

GS::UniString Number(int value) {
    return GS::UniString::Printf(GS::UniString("%d"), value);
}

} // namespace

TavroPalette::TavroPalette()
    : DG::Palette(ACAPI_GetOwnResModule(), ID_TAVRO_PALETTE, ACAPI_GetOwnResModule(), paletteGuid),
      generatePlanButton(*this, ID_TAVRO_PALETTE_GENERATE_PLAN_BUTTON),
      downloadButton(*this, ID_TAVRO_PALETTE_DOWNLOAD_BUTTON),
      uploadButton(*this, ID_TAVRO_PALETTE_UPLOAD_BUTTON), statusText(*this, ID_TAVRO_PALETTE_STATUS_TEXT),
      versionText(*this, ID_TAVRO_PALETTE_VERSION_TEXT) {
    Logger::Debug(kTag, "Constructor called");
    versionText.SetText(GS::UniString("v") + AddOnVersion::Text + " (Beta)");
    generatePlanButton.Attach(*this);
    downloadButton.Attach(*this);
    uploadButton.Attach(*this);
    Attach(*this);
    BeginEventProcessing();
    // Keeps the add-on loaded after the current call ends; otherwise the host could unload it, and
    // the palette with it.
    ACAPI_KeepInMemory(true);
    Logger::Info(kTag, "Palette created successfully");
}

// After DestroyInstance the instance pointer is already null, so the clear below returns at once
// and the room goes with the object. When the static reference releases the palette at unload, the
// pointer is still set and the room is cleared under the lock.
TavroPalette::~TavroPalette() {
    Logger::Debug(kTag, "Destructor called");
    ClearStoredZoneData();
}

// The pointer is set only once the constructor has finished: if that throws, HasInstance stays
// false and a later call can try again.
void TavroPalette::CreateInstance() {
    if (instance != nullptr)
        return;
    Logger::Info(kTag, "Creating singleton instance");
    instanceRef = GS::Ref<TavroPalette>(new TavroPalette());
    instance = instanceRef.Get();
}

void TavroPalette::DestroyInstance() {
    if (instance == nullptr)
        return;
    Logger::Info(kTag, "Destroying singleton instance");
    // The local reference keeps the object alive until both statics are empty, so code that runs
    // during its destruction finds no instance.
    GS::Ref<TavroPalette> palette = instanceRef;
    instance = nullptr;
    instanceRef.Clear();
    palette.Clear();
}

bool TavroPalette::HasInstance() {
    return instance != nullptr;
}

TavroPalette& TavroPalette::GetInstance() {
    if (instance == nullptr)
        throw GS::NullPointerException();
    return *instance;
}

void TavroPalette::ShowPalette() {
    Logger::Debug(kTag, "Showing palette");
    Show(DG_TOP);
}

void TavroPalette::HidePalette() {
    Logger::Debug(kTag, "Hiding palette");
    Hide();
}

void TavroPalette::SetStatus(const GS::UniString& text) {
    statusText.SetText(text);
    Logger::Debug(kTag, GS::UniString("Status updated: ") + text);
}

bool TavroPalette::HasStoredZoneData() {
    GS::Guard<GS::Lock> guard(storedZoneLock);
    return instance != nullptr && instance->hasStoredZoneData;
}

// Gives an empty string when there is no palette or no room. The returned string is made before
// the guard lets go of the lock.
GS::UniString TavroPalette::GetStoredZoneData() {
    GS::Guard<GS::Lock> guard(storedZoneLock);
    if (instance == nullptr || !instance->hasStoredZoneData)
        return GS::UniString();
    Logger::Debug(kTag, "Retrieving stored zone data");
    return instance->storedZoneData;
}

void TavroPalette::ClearStoredZoneData() {
    GS::Guard<GS::Lock> guard(storedZoneLock);
    if (instance == nullptr)
        return;
    instance->storedZoneData.Clear();
    instance->hasStoredZoneData = false;
    Logger::Debug(kTag, "Cleared stored zone data");
}

void TavroPalette::ButtonClicked(const DG::ButtonClickEvent& ev) {
    DG::ButtonItem* source = ev.GetSource();
    if (source == &generatePlanButton) {
        Logger::Info(kTag, "Generate Plan button clicked");
        OnGeneratePlanButtonClicked();
    } else if (source == &downloadButton) {
        Logger::Debug(kTag, "Download button clicked");
        OnDownloadButtonClicked();
    } else if (source == &uploadButton) {
        Logger::Debug(kTag, "Upload button clicked");
        OnUploadButtonClicked();
    }
}

void TavroPalette::PopUpChanged(const DG::PopUpChangeEvent&) {}

// Closing only hides the palette; the instance and its stored room live on and can be shown again.
void TavroPalette::PanelCloseRequested(const DG::PanelCloseRequestEvent&, bool* accepted) {
    Logger::Debug(kTag, "Panel close requested");
    *accepted = true;
    HidePalette();
}

void TavroPalette::OnGeneratePlanButtonClicked() {
    try { // clearing the status may fail too; no exception goes back to the host
        statusText.SetText(GS::UniString());
        Logger::Info(kTag, "Opening production browser with point-click");
        OpenBrowserWithPointClick(BrowserPalette::PlanPage, GS::UniString("production"));
    } catch (...) {
        // Expected failures have set their own status and returned normally; only what was thrown
        // past them ends here.
        SetStatus(GS::UniString("Unexpected error occurred"));
        Logger::Error(kTag, "Exception in OnGeneratePlanButtonClicked");
    }
}

void TavroPalette::OpenBrowserWithPointClick(Int32 environment, const GS::UniString& name) {
    ClearStoredZoneData();

    API_GetPointType pointInfo = {};
    std::strncpy(pointInfo.prompt, "Click inside a room to find enclosing walls",
                 sizeof pointInfo.prompt - 1);
    GSErrCode err = ACAPI_UserInput_GetPoint(&pointInfo, nullptr, nullptr);
    if (err == APIERR_CANCEL) {
        Logger::Info(kTag, "User cancelled point selection");
        return;
    }
    if (err != NoError) {
        GS::UniString text = GS::UniString("Error: Failed to get point (code: ") + Number(err) + ")";
        SetStatus(text);
        Logger::Error(kTag, text);
        return;
    }
    const API_Coord3D& clicked = pointInfo.pos;
    Logger::Debug(kTag, GS::UniString::Printf(GS::UniString("User clicked at (%.2f, %.2f, %.2f)"), clicked.x,
                                              clicked.y, clicked.z));
    if (!std::isfinite(clicked.x) || !std::isfinite(clicked.y)) {
        SetStatus(GS::UniString("Error: Invalid point coordinates"));
        Logger::Error(kTag, "Invalid point coordinates (NaN or infinity)");
        return;
    }

    API_Coord point {};
    point.x = clicked.x;
    point.y = clicked.y;
    ZoneBoundaryUtils::ZoneExtractionResult result = ZoneBoundaryUtils::ExtractZoneDataAtPoint(point);
    if (!result.success) {
        SetStatus(GS::UniString("Error: ") + result.errorMessage);
        Logger::Error(kTag, result.errorMessage);
        return;
    }
    Logger::Debug(kTag, "Zone extraction successful");
    {
        GS::Guard<GS::Lock> guard(storedZoneLock);
        storedZoneData = result.zoneJson;
        hasStoredZoneData = true;
        Logger::Debug(kTag, "Stored zone data for HTML retrieval");
    }

    if (BrowserPalette::HasInstance()) {
        Logger::Info(kTag, "Browser exists - destroying to force fresh load with new zone data");
        BrowserPalette::DestroyInstance();
    }
    try {
        if (!BrowserPalette::HasInstance())
            BrowserPalette::CreateInstance(environment);
        if (!BrowserPalette::GetInstance().IsVisible())
            BrowserPalette::GetInstance().Show();
    } catch (const GS::GSException& e) {
        GS::UniString text =
            GS::UniString("Error: Could not open ") + name + " browser (" + e.GetMessage() + ")";
        SetStatus(text);
        Logger::Error(kTag, text);
        ClearStoredZoneData();
        return;
    } catch (...) {
        SetStatus(GS::UniString("Error: Could not open ") + name + " browser");
        Logger::Error(kTag, GS::UniString("Unknown exception opening ") + name + " browser");
        ClearStoredZoneData();
        return;
    }
    if (BrowserPalette::HasInstance())
        BrowserPalette::GetInstance().SetPaletteTitle(GS::UniString("Generate Plan"));

    const GS::UniString script("TAVRO.archicad.onSelectionChanged()");
    Logger::Debug(kTag, GS::UniString("Executing JavaScript: ") + script);
    for (int attempt = 1; attempt <= kTriggerAttempts; ++attempt) {
        bool triggered = false;
        try {
            BrowserPalette::GetInstance().ExecuteJS(script);
            triggered = true;
        } catch (...) {
        }
        if (triggered) {
            Logger::Info(kTag, GS::UniString("Triggered onSelectionChanged in ") + name +
                                   " browser on attempt " + Number(attempt));
            return;
        }
        if (attempt < kTriggerAttempts) {
            Logger::Debug(kTag, GS::UniString("JavaScript execution attempt ") + Number(attempt) +
                                    " failed, retrying...");
            Sleep(kTriggerWaitMs);
        }
    }
    SetStatus(GS::UniString("Error: Failed to trigger browser callback after 10 attempts"));
    Logger::Error(kTag, GS::UniString("Failed to trigger onSelectionChanged in ") + name +
                            " browser after 10 attempts");
    ClearStoredZoneData();
}

// A missing browser palette is first made on the start page and then sent to the address; an
// existing one is redirected, whatever page it shows. Exceptions pass to the button handlers,
// which report them.
void TavroPalette::ShowInBrowser(const GS::UniString& address, const GS::UniString& title) {
    if (!BrowserPalette::HasInstance())
        BrowserPalette::CreateInstance(BrowserPalette::StartPage);
    BrowserPalette& browser = BrowserPalette::GetInstance();
    browser.LoadURL(address);
    if (!browser.IsVisible())
        browser.Show();
    if (BrowserPalette::HasInstance())
        BrowserPalette::GetInstance().SetPaletteTitle(title);
}

void TavroPalette::OnDownloadButtonClicked() {
    try {
        statusText.SetText(GS::UniString());
        Logger::Info(kTag, "Opening download page");
        GS::UniString address =
            ConfigManager::JoinUrl(ConfigManager::GetProductionUrl(), GS::UniString("download"));
        Logger::Info(kTag, GS::UniString("Opening production download page: ") + address);
        ShowInBrowser(address, GS::UniString("Download"));
    } catch (...) {
        SetStatus(GS::UniString("Error opening download page"));
        Logger::Error(kTag, "Exception in OnDownloadButtonClicked");
    }
}

void TavroPalette::OnUploadButtonClicked() {
    try {
        statusText.SetText(GS::UniString());
        Logger::Info(kTag, "Opening upload page");
        GS::UniString address(WebAddresses::ProductionUploadPage);
        Logger::Info(kTag, GS::UniString("Opening production upload page: ") + address);
        ShowInBrowser(address, GS::UniString("Upload"));
    } catch (...) {
        SetStatus(GS::UniString("Error opening upload page"));
        Logger::Error(kTag, "Exception in OnUploadButtonClicked");
    }
}

GSErrCode TavroPalette::PaletteControlCallBack(Int32, API_PaletteMessageID messageID, GS::IntPtr param) {
    // Filled by position, in the order of the PaletteActions members. The last five share one
    // type, so a swapped pair would still compile. The lambdas capture nothing, which lets them
    // convert to plain function pointers.
    static const PaletteRegistration::PaletteActions actions = {
        HasInstance,
        [] { return GetInstance().IsVisible(); },
        [] { GetInstance().ShowPalette(); },
        [] { GetInstance().HidePalette(); },
        [] { GetInstance().DisableItems(); },
        [] { GetInstance().EnableItems(); },
        [] {
            if (!HasInstance())
                CreateInstance();
            GetInstance().ShowPalette();
        },
    };
    return PaletteRegistration::AnswerControlMessage(messageID, param, actions, kTag);
}

// The constructor hands the same GUID to DG::Palette, so the host's registration and the window
// name the same palette.
GSErrCode TavroPalette::RegisterPaletteControlCallBack() {
    return PaletteRegistration::Register(paletteGuid, PaletteControlCallBack);
}
