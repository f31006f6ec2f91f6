/*
 * Answers the add-on's launch menu item by showing or hiding the Tavro palette, provided the
 * version check allows it. The check's answer is kept for later commands, and a refusal ends in an
 * alert and a log entry instead of the palette.
 */
#include "Main/HostEntries.hpp"

#include "Core/Logger.hpp"
#include "Core/VersionCheck.hpp"
#include "Core/WebAddresses.hpp"
#include "UI/TavroPalette.hpp"

namespace {

// The version gate: asked once per load, never reset.
bool versionAsked = false;
bool versionAllowed = true;

bool IsVersionAllowed() {
    if (!versionAsked) {
        versionAllowed = VersionCheck::CheckVersionAllowed();
        versionAsked = true;
    }
    return versionAllowed;
}

void ToggleNativePalette() {
    try {
        // HasInstance comes first so that GetInstance is called only once a palette exists. A new
        // palette is shown at once; later commands switch its visibility and keep the instance.
        if (!TavroPalette::HasInstance()) {
            TavroPalette::CreateInstance();
            TavroPalette::GetInstance().ShowPalette();
        } else if (TavroPalette::GetInstance().IsVisible()) {
            TavroPalette::GetInstance().HidePalette();
        } else {
            TavroPalette::GetInstance().ShowPalette();
        }
    } catch (...) {
        // The host gets no exception back from a menu command.
        Logger::Error(GS::UniString("MenuCommandHandler"), GS::UniString("Exception while showing the Tavro palette"));
    }
}

} // namespace

GSErrCode MenuCommandHandler(const API_MenuParams* menuParams) {
    // The null test must stay first, as the other two read through the pointer.
    if (menuParams == nullptr || menuParams->menuItemRef.menuResID != ID_ADDON_MENU ||
        menuParams->menuItemRef.itemIndex != ID_ADDON_MENU_LAUNCH_ITEM)
        return NoError;
    if (!IsVersionAllowed()) {
        GS::UniString alert("Your Tavro Archicad plugin is outdated and cannot be used. Please download the latest version from ");
        alert.Append(GS::UniString(WebAddresses::MakerWebSite));
        alert.Append(GS::UniString("."));
        // The text goes in as an argument to "%s", so a percent sign in it is not taken as a
        // format; true asks for an alert box.
        ACAPI_WriteReport("%s", true, alert.ToCStr().Get());
        Logger::Error(GS::UniString("VersionCheck"),
                      GS::UniString("Current plugin version is below minimum required version. Plugin access denied."));
        return NoError;
    }
    ToggleNativePalette();
    return NoError;
}
