#include "Builders/DoorLibraryManager.hpp"

#include "Builders/EmbeddedLibrary.hpp"
#include "Core/Logger.hpp"

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("DoorLibraryManager");
const GS::UniString kDoorPartName("Tavro Door.gsm");

// The answer of this project: loaded after the first request, whatever its outcome.
struct DoorPartCache {
    // Kept apart from the index because 0 is also a possible outcome and must not cause another
    // attempt.
    bool loaded = false;
    Int32 index = 0;
};
DoorPartCache cache;

// The unsigned form suits the %08X format; a code of -1 prints as 0xFFFFFFFF.
unsigned Hex(GSErrCode code) {
    return static_cast<unsigned>(code);
}

// Logs a refused result of the library manager or the embedded library with the host's text.
void LogRefusal(const EmbeddedLibrary::Outcome& outcome) {
    using EmbeddedLibrary::Step;
    // A step that is not listed here, success included, logs nothing, so callers can pass on any
    // outcome they have not handled themselves.
    static const struct {
        Step step;
        const char* what;
    } refusals[] = {
        {Step::LibraryManager, "Creating the library manager"},
        {Step::EmbeddedLibrary, "Getting the embedded library"},
        {Step::LibraryFolder, "Getting the embedded library's folder"},
        {Step::PartByName, "Finding the library part by name"},
    };
    for (const auto& refusal : refusals)
        if (refusal.step == outcome.failed)
            Logger::Warning(kTag, GS::UniString::Printf("%s failed: %s (error: 0x%08X)", refusal.what,
                                                        outcome.hostText.ToCStr().Get(), Hex(outcome.code)));
}

} // namespace

Int32 DoorLibraryManager::GetDoorLibraryIndex() {
    // The flag is set after a failed load too, so a file that could not be copied is not tried
    // again for each door.
    if (!cache.loaded) {
        cache.index = LoadDoorLibraryPart();
        cache.loaded = true;
    }
    return cache.index;
}

Int32 DoorLibraryManager::LoadDoorLibraryPart() {
    using EmbeddedLibrary::PathOf;
    using EmbeddedLibrary::Step;
    const EmbeddedLibrary::PartFile part = EmbeddedLibrary::PartFileBesideAddOn(kDoorPartName);
    const EmbeddedLibrary::Outcome& found = part.outcome;
    // These two failures are handled first because the folder is not known yet, and the messages
    // further down print it.
    if (found.failed == Step::OwnLocation) {
        Logger::Warning(
            kTag, GS::UniString::Printf("ACAPI_GetOwnLocation failed (error: 0x%08X)", Hex(found.code)));
        Logger::Warning(kTag, "Failed to get plugin directory");
        return 0;
    }
    if (found.failed == Step::OwnFolder) {
        Logger::Warning(
            kTag, GS::UniString::Printf("Failed to get plugin directory (error: 0x%08X)", Hex(found.code)));
        return 0;
    }
    Logger::Debug(kTag, "Plugin directory: " + PathOf(part.folder));
    if (!found.Ok()) {
        Logger::Warning(kTag,
                        GS::UniString::Printf("Failed to locate Tavro Door.gsm beside %s (error: 0x%08X)",
                                              PathOf(part.folder).ToCStr().Get(), Hex(found.code)));
        return 0;
    }
    const GS::UniString path = PathOf(part.file);
    Logger::Debug(kTag, "Looking for Tavro Door.gsm at: " + path);

    // The copy comes before the lookup, since the part is searched by name among the loaded
    // libraries. When copying fails, the lookup is not tried.
    const GSErrCode err = CopyIntoEmbeddedLibrary(part.file);
    if (err != NoError) {
        Logger::Warning(kTag,
                        GS::UniString::Printf("Failed to copy Tavro Door.gsm from %s to embedded library "
                                              "(error: 0x%08X) - will use fallback search",
                                              path.ToCStr().Get(), Hex(err)));
        return 0;
    }
    Logger::Info(kTag, "Successfully copied Tavro Door.gsm to embedded library");

    const Int32 index = FindLibraryIndexByName(kDoorPartName);
    if (index != 0)
        Logger::Info(kTag, GS::UniString::Printf("Loaded Tavro Door.gsm with library index: %d",
                                                 static_cast<int>(index)));
    else
        Logger::Warning(kTag, "Failed to get library index for Tavro Door.gsm after copying");
    return index;
}

GSErrCode DoorLibraryManager::CopyIntoEmbeddedLibrary(const IO::Location& file) {
    using EmbeddedLibrary::Step;
    const EmbeddedLibrary::Outcome copied = EmbeddedLibrary::CopyIntoEmbeddedLibrary(file);
    if (copied.failed == Step::Copy)
        Logger::Debug(
            kTag, GS::UniString::Printf("ACAPI_LibraryManagement_CopyFilesIntoLibrary returned error: 0x%08X",
                                        Hex(copied.code)));
    else
        LogRefusal(copied);
    return copied.code;
}

Int32 DoorLibraryManager::FindLibraryIndexByName(const GS::UniString& name) {
    using EmbeddedLibrary::Step;
    const EmbeddedLibrary::Lookup lookup = EmbeddedLibrary::FindLibraryIndexByName(name);
    const EmbeddedLibrary::Outcome& found = lookup.outcome;
    if (found.failed == Step::PartByName && found.code == APIERR_BADNAME)
        Logger::Debug(kTag, "Library part not found by name: " + name);
    else if (found.failed == Step::IndexOfPart)
        Logger::Warning(kTag, "Failed to get library index for: " + name);
    else
        LogRefusal(found);
    return lookup.index;
}

void DoorLibraryManager::InvalidateCache() {
    // Replacing the whole record resets the flag and the index together, so no index from the
    // previous project remains.
    cache = DoorPartCache();
    Logger::Debug(kTag, "Cache invalidated");
}

} // namespace Tavro::Builders
