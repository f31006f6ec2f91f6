#pragma once

#include "ACAPinc.h"
#include "DGModule.hpp"
#include "GSGuid.hpp"
#include "Lock.hpp"
#include "Ref.hpp"

// The add-on's native palette: "Generate Plan", "Download", "Upload", a status line and the
// version. A process-wide singleton that also keeps the room of the last "Generate Plan".
class TavroPalette : public DG::Palette,
                     public DG::PanelObserver,
                     public DG::ButtonItemObserver,
                     public DG::PopUpObserver {
public:
    static void CreateInstance();
    static void DestroyInstance();
    static bool HasInstance();
    // Throws GS::NullPointerException when there is none.
    static TavroPalette& GetInstance();

    // The stored room, under its lock; without a palette there is none.
    static bool HasStoredZoneData();
    static GS::UniString GetStoredZoneData();
    static void ClearStoredZoneData();

    static GSErrCode PaletteControlCallBack(Int32 referenceID, API_PaletteMessageID messageID,
                                            GS::IntPtr param);
    static GSErrCode RegisterPaletteControlCallBack();
    static const GS::Guid& PaletteGuid() { return paletteGuid; }

    ~TavroPalette() override;

    void ShowPalette();
    void HidePalette();
    void SetStatus(const GS::UniString& text);

protected:
    void PanelCloseRequested(const DG::PanelCloseRequestEvent& ev, bool* accepted) override;
    void ButtonClicked(const DG::ButtonClickEvent& ev) override;
    void PopUpChanged(const DG::PopUpChangeEvent& ev) override;

private:
    TavroPalette();

    void OnGeneratePlanButtonClicked();
    void OnDownloadButtonClicked();
    void OnUploadButtonClicked();
    // Asks for a point inside a room, stores the room and opens the environment's page on it.
    void OpenBrowserWithPointClick(Int32 environment, const GS::UniString& name);
    // Shows the address in the browser palette, creating one on the start page when there is none.
    static void ShowInBrowser(const GS::UniString& address, const GS::UniString& title);

    DG::Button generatePlanButton;
    DG::Button downloadButton;
    DG::Button uploadButton;
    DG::LeftText statusText;
    DG::LeftText versionText;
    GS::UniString storedZoneData;
    bool hasStoredZoneData = false;

    // Defined in PaletteSingletons.cpp, the lock before the singleton so that it outlives it.
    static const GS::Guid paletteGuid;
    static GS::Lock storedZoneLock;
    static TavroPalette* instance;
    static GS::Ref<TavroPalette> instanceRef;
};
