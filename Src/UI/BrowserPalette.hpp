#pragma once

#include "ACAPinc.h"
#include "DGModule.hpp"
#include "GSGuid.hpp"
#include "Ref.hpp"

// The palette that shows the web application in an embedded browser; a process-wide singleton.
class BrowserPalette : public DG::Palette, public DG::PanelObserver {
public:
    // The page a new palette loads.
    enum Environment : Int32 {
        StartPage = 0, // the production base address
        PlanPage = 4,  // the plan-generation page
    };

    // Makes a new palette on the environment's page the singleton; it is not shown.
    static void CreateInstance(Int32 environment);
    static void DestroyInstance();
    static bool HasInstance();
    // Throws GS::NullPointerException when there is none.
    static BrowserPalette& GetInstance();

    static GSErrCode SelectionChangeHandler(const API_Neig* selElemNeig);
    static GSErrCode PaletteControlCallBack(Int32 referenceID, API_PaletteMessageID messageID,
                                            GS::IntPtr param);
    static GSErrCode RegisterPaletteControlCallBack();
    static const GS::Guid& PaletteGuid() { return paletteGuid; }

    ~BrowserPalette() override;

    void Show();
    void Hide();
    bool IsVisible() const;
    void LoadURL(const GS::UniString& url);
    // Runs a script in the page; failures go to the report window, nothing is thrown.
    void ExecuteJS(const GS::UniString& script);
    // The title becomes "Tavro - " followed by the text.
    void SetPaletteTitle(const GS::UniString& text);
    // Loads the environment's page, registers the page's ACAPI object and runs the start-up scripts.
    void InitBrowserControl();

protected:
    void PanelCloseRequested(const DG::PanelCloseRequestEvent& ev, bool* accepted) override;
    void PanelResized(const DG::PanelResizeEvent& ev) override;

private:
    explicit BrowserPalette(Int32 environment);

    DG::Browser browser;
    Int32 environment;

    // Defined in PaletteSingletons.cpp.
    static const GS::Guid paletteGuid;
    static BrowserPalette* instance;
    static GS::Ref<BrowserPalette> instanceRef;
};
