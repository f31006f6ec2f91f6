#include "DialogResource.hpp"

#include "AddOn/OwnResources.hpp"

namespace DialogResources {

namespace {

// The add-on's two dialogs, as its resource files define them. The loaded add-on hands the host no
// compiled resource table yet; once it does, Find reads the dialogs from that table instead.
bool FindPending(GSResID resId, DialogResource* dialog) {
    switch (resId) {
    case 32505:
        *dialog = {GS::UniString("Tavro"),
                   240,
                   200,
                   false,
                   {{"Button", 20, 20, 200, 25, GS::UniString("Generate Plan")},
                    {"Button", 20, 50, 200, 25, GS::UniString("Download")},
                    {"Button", 20, 80, 200, 25, GS::UniString("Upload")},
                    {"LeftText", 20, 120, 200, 50, GS::UniString()},
                    {"LeftText", 20, 175, 200, 20, GS::UniString()}}};
        return true;
    case 32500:
        *dialog = {GS::UniString("Tavro - Generate Plan"), 450, 180, true, {{"Browser", 0, 0, 450, 180, GS::UniString()}}};
        return true;
    default:
        return false;
    }
}

} // namespace

bool Find(GSResModule module, GSResID resId, DialogResource* dialog) {
    if (dialog == nullptr)
        return false;
    if (OwnResources::Get() == nullptr)
        return FindPending(resId, dialog);
    (void)module;
    return false;
}

} // namespace DialogResources
