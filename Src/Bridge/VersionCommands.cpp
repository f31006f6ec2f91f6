/*
 * Returns the add-on's version from AddOnVersion as a script object, with the three parts as
 * separate values and the whole as text; the page's argument is ignored.
 */
#include "Bridge/VersionCommands.hpp"

#include "Core/AddOnVersion.hpp"

namespace JSCommands {

GS::Ref<JS::Base> VersionCommands::GetPluginVersion(GS::Ref<JS::Base>) {
    auto* version = new JS::Object();
    version->AddItem(GS::UniString("major"), new JS::Value(AddOnVersion::Major));
    version->AddItem(GS::UniString("minor"), new JS::Value(AddOnVersion::Minor));
    version->AddItem(GS::UniString("patch"), new JS::Value(AddOnVersion::Patch));
    version->AddItem(GS::UniString("string"), new JS::Value(GS::UniString(AddOnVersion::Text)));
    return GS::Ref<JS::Base>(version);
}

} // namespace JSCommands
