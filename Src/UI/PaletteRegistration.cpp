/*
 * Registers palettes with the host as modeless windows and answers the host's palette-control
 * messages through a table of functions that each palette supplies. The GUID yields the reference
 * number used at registration. For a message, the palette's existence is asked first, then its
 * visibility where the answer depends on it, and only then is an action called.
 */
#include "UI/PaletteRegistration.hpp"

#include "Core/Logger.hpp"

#include <cstring>

namespace PaletteRegistration {

Int32 ReferenceId(const GS::Guid& guid) {
    UInt32 words[4];
    static_assert(sizeof words == sizeof guid);
    // Copying the bytes avoids reading the GUID through a pointer of another type. The unsigned
    // sum below wraps, so 0xFFFFFFFF + 2 gives 1.
    std::memcpy(words, &guid, sizeof words);
    UInt32 sum = words[0] + words[1] + words[2] + words[3];
    return static_cast<Int32>(sum);
}

GSErrCode Register(const GS::Guid& guid, APIPaletteControlCallBackProc* callback) {
    return ACAPI_RegisterModelessWindow(ReferenceId(guid), callback, ControlFlags, GSGuid2APIGuid(guid));
}

GSErrCode AnswerControlMessage(API_PaletteMessageID messageID, GS::IntPtr param,
                               const PaletteActions& actions, const char* tag) {
    try {
        const bool exists = actions.exists();
        switch (messageID) {
        case APIPalMsg_ClosePalette:
            if (exists)
                actions.hide();
            break;
        case APIPalMsg_HidePalette_Begin:
            if (exists && actions.visible())
                actions.hide();
            break;
        case APIPalMsg_HidePalette_End:
            if (exists && !actions.visible())
                actions.show();
            break;
        case APIPalMsg_DisableItems_Begin:
            if (exists && actions.visible())
                actions.disableItems();
            break;
        case APIPalMsg_DisableItems_End:
            if (exists && actions.visible())
                actions.enableItems();
            break;
        // No check of `exists` here: the palette's own open function has to cope with a missing
        // instance.
        case APIPalMsg_OpenPalette:
            actions.open();
            break;
        case APIPalMsg_IsPaletteVisible:
            if (param != 0)
                *reinterpret_cast<bool*>(param) = exists && actions.visible();
            break;
        default:
            break;
        }
    } catch (...) {
        // The host gets no exception back; the palette stays as it was.
        Logger::Error(tag, "Exception in PaletteControlCallBack");
    }
    return NoError;
}

} // namespace PaletteRegistration
