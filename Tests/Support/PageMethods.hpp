/*
 * Supplies one shared, read-only list of page method names. The vector is built on the first call,
 * and later calls return a reference to that same object, so callers neither own nor rebuild it.
 */
#pragma once

#include <string>
#include <vector>

namespace TavroTest {

// The methods of the page's "ACAPI" object, in the order the add-on registers them.
inline const std::vector<std::string>& PageMethods() {
    // Because the function is inline, this static is a single object across the source files that
    // include the header, and C++ runs its initialisation once even when threads race to it.
    // Element order carries meaning, so a new name goes at its registration position.
    static const std::vector<std::string> methods = {"getSelection",
                                                     "importPlan",
                                                     "importBuildingFromVariantData",
                                                     "importZonesFromSpaces",
                                                     "importBuildingComplete",
                                                     "getPluginVersion",
                                                     "getWorkingUnits",
                                                     "getBuildingMassAsJson",
                                                     "getGridlines",
                                                     "getCenterlines",
                                                     "getZoneAtPoint",
                                                     "launchBrowser",
                                                     "closeBrowserPalette",
                                                     "getContext",
                                                     "getAvailableElementTypes",
                                                     "setBIMImportSettings",
                                                     "getBIMImportSettings",
                                                     "getStoryWalls"};
    return methods;
}

} // namespace TavroTest
