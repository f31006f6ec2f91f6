#include "UI/PaletteRegistration.hpp"

#include <cstring>

namespace PaletteRegistration {

Int32 ReferenceId(const GS::Guid& guid) {
    UInt32 words[4];
    static_assert(sizeof words == sizeof guid);
    std::memcpy(words, &guid, sizeof words);
    UInt32 sum = words[0] + words[1] + words[2] + words[3];
    return static_cast<Int32>(sum);
}

GSErrCode Register(const GS::Guid& guid, APIPaletteControlCallBackProc* callback) {
    return ACAPI_RegisterModelessWindow(ReferenceId(guid), callback, ControlFlags, GSGuid2APIGuid(guid));
}

} // namespace PaletteRegistration
