/*
 * Supplies the web application's base address and joins page names to it.
 */
#include "Core/ConfigManager.hpp"

#include "Core/WebAddresses.hpp"

GS::UniString ConfigManager::GetProductionUrl() {
    return GS::UniString(WebAddresses::ProductionApp);
}

GS::UniString ConfigManager::JoinUrl(const GS::UniString& base, const GS::UniString& page) {
    GS::UniString address(base);
    // "base" and "base/" both give "base/page".
    if (!address.EndsWith(GS::UniString("/")))
        address.Append(GS::UniString("/"));
    address.Append(page);
    return address;
}
