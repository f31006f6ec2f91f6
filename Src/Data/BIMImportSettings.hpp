#pragma once

#include "Bridge/JSCommandHandler.hpp"

#include "UniString.hpp"

namespace JSCommands {

// The attributes and library parts the page maps to imported walls, slabs and doors.
// Process-wide state under one mutex; replaced whole by every accepted setBIMImportSettings.
class BIMImportSettings {
public:
    // Page command setBIMImportSettings: one string, the settings JSON.
    static GS::Ref<JS::Base> SetBIMImportSettings(GS::Ref<JS::Base> argument);
    // Page command getBIMImportSettings: the last accepted settings text, or "{}".
    static GS::Ref<JS::Base> GetBIMImportSettings(GS::Ref<JS::Base> argument);

    // Wall mapping by scope ("facade", "story", "unit") and width (mm, rounded half away from zero).
    static bool GetWallMapping(const GS::UniString& scope, double widthMm, UInt32& index, bool& isComposite);
    static bool GetSlabMapping(UInt32& index, bool& isComposite);
    static bool GetDoorMapping(const GS::UniString& definitionId, UInt32& libraryPartIndex);

    // Empties everything; run on project changes.
    static void InvalidateSettings();
};

} // namespace JSCommands
