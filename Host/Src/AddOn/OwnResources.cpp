#include "OwnResources.hpp"

#include "Core/HostCalls.hpp"
#include "RS.hpp"

#include "ACAPinc.h"

namespace OwnResources {

namespace {
const void* current = nullptr;
}

void Set(const void* table) { current = table; }
const void* Get() { return current; }

} // namespace OwnResources

GSResModule ACAPI_GetOwnResModule() {
    HostCalls::Enter("ACAPI_GetOwnResModule");
    return OwnResources::Get() != nullptr ? 1 : InvalidResModule;
}

bool RSGetIndString(GS::UniString* text, GSResID resID, Int32 index, GSResModule resModule) {
    HostCalls::Enter("RSGetIndString");
    if (text == nullptr || resModule == InvalidResModule || OwnResources::Get() == nullptr)
        return false;
    (void)resID;
    (void)index;
    return false;
}

bool RSGetIndString_ParamAdapter(GS::UniString* text, GSResID resID, Int32 index, GSResModule resModule) {
    return RSGetIndString(text, resID, index, resModule);
}
