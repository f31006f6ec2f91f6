/*
 * Remembers the loaded add-on's resource table and answers string list lookups from it. The module
 * number only tells whether a table is set: 1 or InvalidResModule.
 */
#include "OwnResources.hpp"

#include "Core/HostCalls.hpp"
#include "Resources/ResourceTableLookup.hpp"
#include "RS.hpp"

#include "ACAPinc.h"

namespace OwnResources {

namespace {
const void* current = nullptr;
}

// Keeps the pointer alone, so the table must outlive its use here; null means no table.
void Set(const void* table) { current = table; }
const void* Get() { return current; }

} // namespace OwnResources

GSResModule ACAPI_GetOwnResModule() {
    HostCalls::Enter("ACAPI_GetOwnResModule");
    return OwnResources::Get() != nullptr ? 1 : InvalidResModule;
}

bool RSGetIndString(GS::UniString* text, GSResID resID, Int32 index, GSResModule resModule) {
    HostCalls::Enter("RSGetIndString");
    // Any module other than InvalidResModule reads the current table. On false, `text` is left as
    // it was.
    if (text == nullptr || resModule == InvalidResModule || OwnResources::Get() == nullptr)
        return false;
    auto item = ResourceTableLookup::FindStringListItem(static_cast<const TavroResourceTable*>(OwnResources::Get()), resID, index);
    if (!item)
        return false;
    *text = GS::UniString(item->c_str(), CC_UTF8);
    return true;
}

bool RSGetIndString_ParamAdapter(GS::UniString* text, GSResID resID, Int32 index, GSResModule resModule) {
    return RSGetIndString(text, resID, index, resModule);
}
