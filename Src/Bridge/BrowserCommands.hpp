#pragma once

#include "Bridge/JSCommandHandler.hpp"

#include "UniString.hpp"

namespace JSCommands {

class BrowserCommands {
public:
    // Opens an http or https address in the user's default browser; answers the reply envelope.
    static GS::Ref<JS::Base> LaunchBrowser(GS::Ref<JS::Base> argument);
    // Hides the browser palette; answers the reply envelope.
    static GS::Ref<JS::Base> CloseBrowserPalette(GS::Ref<JS::Base> argument);

    // True when the shell opened the address.
    static bool OpenInDefaultBrowser(const GS::UniString& url);
};

} // namespace JSCommands
