/*
 * Turns template ids into names for module files and recognises those files again later. FileNames
 * works in two passes: the first makes each distinct id safe and counts how many ids end up with
 * the same name, the second adds a hash suffix where the name alone would be ambiguous.
 * IsModuleFile tests for the same prefix and extension that FileNames puts on, so the two must
 * change together.
 */
#include "Builders/ModuleFileNames.hpp"

namespace Tavro::Builders::ModuleFileNames {

namespace {

const GS::UniString kFilePrefix("tavro_module_");
const GS::UniString kFileExtension(".mod");
constexpr USize kMaxSafeLength = 64;

// Besides the listed punctuation this catches control characters below 0x20 and DEL (0x7F).
bool IsReserved(GS::UniChar ch) {
    static const GS::UniString reserved("/\\:*?\"<>|");
    return ch < 0x20 || ch == 0x7F || reserved.Contains(ch);
}

void TrimTrailingDotsAndBlanks(GS::UniString& name) {
    USize keep = name.GetLength();
    while (keep > 0 && (name[keep - 1] == '.' || name[keep - 1] == ' '))
        --keep;
    if (keep < name.GetLength())
        name = name.GetPrefix(keep);
}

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
    GS::UniString safe;
    for (UIndex i = 0; i < templateId.GetLength(); ++i)
        safe.Append(IsReserved(templateId[i]) ? GS::UniChar('_') : templateId[i]);
    TrimTrailingDotsAndBlanks(safe);
    if (safe.GetLength() > kMaxSafeLength) {
        safe = safe.GetPrefix(kMaxSafeLength);
        // The cut can expose a dot or blank that was inside the name before, so the end is trimmed
        // again.
        TrimTrailingDotsAndBlanks(safe);
    }
    return safe;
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
