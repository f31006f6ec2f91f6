/*
 * Publishes the add-on's commands to the page as functions of one object named ACAPI. A constant
 * table pairs each method name with its handler and says whether the page's argument reaches it.
 * Registration walks the table, wraps each row in a JS::Function and hands the finished object to
 * the browser. When the page calls a function, its handler runs inside
 * JSCommandWrapper::ExecuteSafely, so an exception comes back as an error reply.
 */
#include "Bridge/JSCommandRegistry.hpp"

#include "Bridge/BrowserCommands.hpp"
#include "Bridge/JSCommandWrapper.hpp"
#include "Bridge/PreferencesCommands.hpp"
#include "Bridge/SelectionCommands.hpp"
#include "Bridge/VersionCommands.hpp"
#include "Commands/ContextCommands.hpp"
#include "Commands/GridCommands.hpp"
#include "Commands/LineCommands.hpp"
#include "Commands/MorphCommands.hpp"
#include "Commands/PlanImportCommands.hpp"
#include "Commands/StoryWallCommands.hpp"
#include "Commands/UserInputCommands.hpp"
#include "Data/AttributeQueryCommands.hpp"
#include "Data/BIMImportSettings.hpp"

namespace {

// Drop puts a null reference in place of the page's argument before the handler runs; getSelection
// is the one row that uses it.
enum class Argument { PassOn, Drop };

// One published command. A new one needs a row in the table below and the header that declares its
// handler.
struct Command {
    // Page scripts call the function by exactly this name, so a change here breaks the pages that
    // use the old one.
    const char* name;
    JSCommandHandler handler;
    Argument argument;
};

// The page's methods in their fixed order. A method whose handler is not built yet keeps its place
// as a comment until its row is added.
const Command kCommands[] = {
    {"getSelection", JSCommands::SelectionCommands::GetSelection, Argument::Drop},
    {"importPlan", JSCommands::PlanImportCommands::ImportPlanFromJSON, Argument::PassOn},
    {"importBuildingFromVariantData", JSCommands::PlanImportCommands::ImportBuildingFromVariantData,
     Argument::PassOn},
    {"importZonesFromSpaces", JSCommands::PlanImportCommands::ImportZonesFromSpaces, Argument::PassOn},
    {"importBuildingComplete", JSCommands::PlanImportCommands::ImportBuildingComplete, Argument::PassOn},
    {"getPluginVersion", JSCommands::VersionCommands::GetPluginVersion, Argument::PassOn},
    {"getWorkingUnits", JSCommands::PreferencesCommands::GetWorkingUnits, Argument::PassOn},
    {"getBuildingMassAsJson", JSCommands::MorphCommands::GetBuildingMassAsJson, Argument::PassOn},
    {"getGridlines", JSCommands::GridCommands::GetGridlines, Argument::PassOn},
    {"getCenterlines", JSCommands::LineCommands::GetCenterlines, Argument::PassOn},
    {"getZoneAtPoint", JSCommands::UserInputCommands::GetZoneAtPoint, Argument::PassOn},
    {"launchBrowser", JSCommands::BrowserCommands::LaunchBrowser, Argument::PassOn},
    {"closeBrowserPalette", JSCommands::BrowserCommands::CloseBrowserPalette, Argument::PassOn},
    {"getContext", JSCommands::ContextCommands::GetContext, Argument::PassOn},
    {"getAvailableElementTypes", JSCommands::AttributeQueryCommands::GetAvailableElementTypes,
     Argument::PassOn},
    {"setBIMImportSettings", JSCommands::BIMImportSettings::SetBIMImportSettings, Argument::PassOn},
    {"getBIMImportSettings", JSCommands::BIMImportSettings::GetBIMImportSettings, Argument::PassOn},
    {"getStoryWalls", JSCommands::StoryWallCommands::GetStoryWalls, Argument::PassOn},
};

} // namespace

void JSCommandRegistry::RegisterAllCommands(DG::Browser& browser) {
    auto* acapi = new JS::Object(GS::UniString("ACAPI"));
    for (const Command& command : kCommands) {
        // The handler and the flag are copied into locals so that the lambda captures plain values
        // and holds no reference to the loop variable.
        JSCommandHandler handler = command.handler;
        bool dropArgument = command.argument == Argument::Drop;
        acapi->AddItem(new JS::Function(GS::UniString(command.name), [handler, dropArgument](
                                                                         GS::Ref<JS::Base> argument) {
            return JSCommandWrapper::ExecuteSafely(handler, dropArgument ? GS::Ref<JS::Base>() : argument);
        }));
    }
    // Registration comes after the loop, so the browser receives the object with its functions
    // already in place.
    browser.RegisterAsynchJSObject(acapi);
}
