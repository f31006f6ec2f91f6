#include "Builders/DoorLibraryManager.hpp"

#include "Core/Logger.hpp"

#include <optional>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("DoorLibraryManager");
const GS::UniString kDoorPartName("Tavro Door.gsm");

// The answer of this project: loaded after the first request, whatever its outcome.
struct DoorPartCache {
    bool loaded = false;
    Int32 index = 0;
};
DoorPartCache cache;

unsigned Hex(GSErrCode code) {
    return static_cast<unsigned>(code);
}

GS::UniString PathOf(const IO::Location& location) {
    GS::UniString path;
    if (location.ToPath(&path) != NoError)
        return location.ToDisplayText();
    return path;
}

// Logs a refused library-manager call; its code, never 0.
GSErrCode Refused(const char* what, const ACAPI::Error& error) {
    Logger::Warning(kTag, GS::UniString::Printf("%s failed: %s (error: 0x%08X)", what,
                                                error.text.ToCStr().Get(), Hex(error.kind)));
    return error.kind != NoError ? error.kind : APIERR_GENERAL;
}

std::optional<ACAPI::Library::LibraryManager> GetLibraryManager(GSErrCode& err) {
    auto manager = ACAPI::Library::CreateLibraryManager(ACAPI_GetToken());
    if (manager.IsErr()) {
        err = Refused("Creating the library manager", manager.UnwrapErr());
        return std::nullopt;
    }
    err = NoError;
    return std::move(manager.Unwrap());
}

} // namespace

Int32 DoorLibraryManager::GetDoorLibraryIndex() {
    if (!cache.loaded) {
        cache.index = LoadDoorLibraryPart();
        cache.loaded = true;
    }
    return cache.index;
}

Int32 DoorLibraryManager::LoadDoorLibraryPart() {
    IO::Location folder;
    GSErrCode err = ACAPI_GetOwnLocation(&folder);
    if (err != NoError) {
        Logger::Warning(kTag, GS::UniString::Printf("ACAPI_GetOwnLocation failed (error: 0x%08X)", Hex(err)));
        Logger::Warning(kTag, "Failed to get plugin directory");
        return 0;
    }
    err = folder.DeleteLastLocalName();
    if (err != NoError) {
        Logger::Warning(kTag,
                        GS::UniString::Printf("Failed to get plugin directory (error: 0x%08X)", Hex(err)));
        return 0;
    }
    Logger::Debug(kTag, "Plugin directory: " + PathOf(folder));

    IO::Location file(folder);
    err = file.AppendToLocal(IO::Name("gsm"));
    if (err == NoError)
        err = file.AppendToLocal(IO::Name(kDoorPartName));
    const GS::UniString path = PathOf(file);
    if (err != NoError) {
        Logger::Warning(kTag,
                        GS::UniString::Printf("Failed to locate Tavro Door.gsm beside %s (error: 0x%08X)",
                                              PathOf(folder).ToCStr().Get(), Hex(err)));
        return 0;
    }
    Logger::Debug(kTag, "Looking for Tavro Door.gsm at: " + path);

    err = CopyIntoEmbeddedLibrary(file);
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
    GSErrCode err = NoError;
    const auto manager = GetLibraryManager(err);
    if (!manager)
        return err;
    const auto embedded = manager->GetEmbeddedLibrary();
    if (embedded.IsErr())
        return Refused("Getting the embedded library", embedded.UnwrapErr());
    if (!embedded.Unwrap().has_value()) {
        Logger::Warning(kTag, "The project has no embedded library");
        return APIERR_NOTFOUND;
    }
    const auto folder = embedded.Unwrap()->GetLocation();
    if (folder.IsErr())
        return Refused("Getting the embedded library's folder", folder.UnwrapErr());

    GS::Array<IO::Location> files;
    files.Push(file);
    err = ACAPI_LibraryManagement_CopyFilesIntoLibrary(folder.Unwrap(), files, true);
    if (err != NoError)
        Logger::Debug(
            kTag, GS::UniString::Printf("ACAPI_LibraryManagement_CopyFilesIntoLibrary returned error: 0x%08X",
                                        Hex(err)));
    return err;
}

Int32 DoorLibraryManager::FindLibraryIndexByName(const GS::UniString& name) {
    GSErrCode err = NoError;
    const auto manager = GetLibraryManager(err);
    if (!manager)
        return 0;
    const auto part = manager->GetLibPartByName(name);
    if (part.IsErr()) {
        if (part.UnwrapErr().kind == APIERR_NOTFOUND)
            Logger::Debug(kTag, "Library part not found by name: " + name);
        else
            Refused("Finding the library part by name", part.UnwrapErr());
        return 0;
    }
    const auto index = manager->GetLibIndOfLibPart(part.Unwrap());
    if (index.IsErr()) {
        Logger::Warning(kTag, "Failed to get library index for: " + name);
        return 0;
    }
    return index.Unwrap();
}

void DoorLibraryManager::InvalidateCache() {
    cache = DoorPartCache();
    Logger::Debug(kTag, "Cache invalidated");
}

} // namespace Tavro::Builders
