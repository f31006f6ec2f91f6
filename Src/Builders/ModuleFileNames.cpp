#include "Builders/ModuleFileNames.hpp"

#include "Builders/SafeFileName.hpp"

namespace Tavro::Builders::ModuleFileNames {

namespace {

const GS::UniString kFilePrefix("tavro_module_");
const GS::UniString kFileExtension(".mod");
constexpr USize kMaxSafeLength = 64;

// Eight hex digits of the FNV-1a hash of the id's UTF-16 units: stable across runs.
GS::UniString IdSuffix(const GS::UniString& templateId) {
    UInt32 hash = 2166136261u;
    for (const char16_t unit : templateId.Units()) {
        hash ^= static_cast<UInt32>(unit);
        hash *= 16777619u;
    }
    return GS::UniString::Printf("_%08x", static_cast<unsigned>(hash));
}

} // namespace

GS::UniString SafeName(const GS::UniString& templateId) {
    return SafeFileName::Make(templateId, kMaxSafeLength);
}

GS::HashTable<GS::UniString, GS::UniString> FileNames(const GS::Array<GS::UniString>& templateIds) {
    GS::HashTable<GS::UniString, GS::UniString> safeNames;
    GS::HashTable<GS::UniString, Int32> idsPerName; // lower-case safe name to distinct ids
    for (const GS::UniString& id : templateIds) {
        if (safeNames.ContainsKey(id))
            continue;
        const GS::UniString safe = SafeName(id);
        safeNames.Add(id, safe);
        // Counting by lower-case name makes "Flat" and "flat" collide, since a file system may
        // ignore case.
        const GS::UniString key = safe.ToLowerCase();
        if (idsPerName.ContainsKey(key))
            ++idsPerName.Get(key);
        else
            idsPerName.Add(key, 1);
    }
    GS::HashTable<GS::UniString, GS::UniString> fileNames;
    for (const GS::UniString& id : templateIds) {
        if (fileNames.ContainsKey(id))
            continue;
        GS::UniString name = safeNames.Get(id);
        // "A/B" becomes "A_B", which differs from its id, so it gets a suffix even when no other
        // id collides. An unchanged, unique id keeps its plain name.
        if (name != id || idsPerName.Get(name.ToLowerCase()) > 1)
            name += IdSuffix(id);
        fileNames.Add(id, kFilePrefix + name + kFileExtension);
    }
    return fileNames;
}

bool IsModuleFile(const IO::Location& file) {
    IO::Name fileName;
    if (file.GetLastLocalName(&fileName) != NoError)
        return false;
    const GS::UniString name = fileName.ToString();
    if (!name.BeginsWith(kFilePrefix) || !name.EndsWith(kFileExtension))
        return false;
    IO::Location folder(file);
    IO::Name folderName;
    if (folder.DeleteLastLocalName() != NoError || folder.GetLastLocalName(&folderName) != NoError)
        return false;
    const GS::UniString folderText = folderName.ToString();
    // The strict length test rejects a folder named by the suffix alone, with no project name
    // before it.
    return folderText.GetLength() > kFolderSuffix.GetLength() && folderText.EndsWith(kFolderSuffix);
}

} // namespace Tavro::Builders::ModuleFileNames
