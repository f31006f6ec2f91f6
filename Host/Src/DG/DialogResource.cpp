/*
 * Looks up a dialog in the add-on's own resource table and copies it into the form that panels are
 * built from.
 */
#include "DialogResource.hpp"

#include "AddOn/OwnResources.hpp"
#include "Resources/ResourceTableLookup.hpp"

#include <algorithm>

namespace DialogResources {

bool Find(GSResModule module, GSResID resId, DialogResource* dialog) {
    // The module only has to be valid; the same table is searched whichever one is given.
    if (dialog == nullptr || module == InvalidResModule || OwnResources::Get() == nullptr)
        return false;
    auto found =
        ResourceTableLookup::FindDialog(static_cast<const TavroResourceTable*>(OwnResources::Get()), resId);
    if (!found)
        return false;
    // Written only after a hit, so a failed lookup leaves the caller's struct unchanged.
    dialog->title = GS::UniString(found->title.c_str(), CC_UTF8);
    dialog->width = static_cast<short>(found->width);
    dialog->height = static_cast<short>(found->height);
    dialog->growable = std::find(found->flags.begin(), found->flags.end(), "grow") != found->flags.end();
    // A struct that is used again must not keep the items of the previous dialog.
    dialog->items.clear();
    for (const auto& item : found->items)
        dialog->items.push_back({item.kind, static_cast<short>(item.left), static_cast<short>(item.top),
                                 static_cast<short>(item.width), static_cast<short>(item.height),
                                 GS::UniString(item.text.c_str(), CC_UTF8)});
    return true;
}

} // namespace DialogResources
