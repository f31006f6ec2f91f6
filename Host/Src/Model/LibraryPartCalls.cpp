#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"
#include "Memory/MemoryLedger.hpp"
#include "Project.hpp"
#include "RecordText.hpp"

#include <algorithm>
#include <cstring>

namespace {

// Texts are copied with their end, as the host copies them: the caller's bytes after the end stay.
void CopyText(char* field, std::size_t capacity, const std::string& text) {
    // One place is kept for the terminator: with a capacity of 8, a text of 10 bytes keeps its
    // first 7.
    std::size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

void CopyText(GS::UniChar* field, std::size_t capacity, const GS::UniString& text) {
    std::size_t n = std::min<std::size_t>(text.GetLength(), capacity - 1);
    for (std::size_t i = 0; i < n; ++i)
        field[i] = text[static_cast<UIndex>(i)];
    field[n] = 0;
}

// Fills the record with the part and a new location of its file (the caller's; null without one).
void FillRecord(Int32 libInd, const Model::LibraryPart& part, API_LibPart* record) {
    record->index = libInd;
    record->typeID = part.type;
    CopyText(record->docu_UName, API_UniLongNameLen, part.name);
    CopyText(record->file_UName, API_UniLongNameLen, GS::UniString(part.FileName().c_str(), CC_UTF8));
    record->isTemplate = part.isTemplate;
    record->isPlaceable = part.placeable;
    record->missingDef = false;
    CopyText(record->ownUnID, API_UnIDLen, part.unId);
    CopyText(record->parentUnID, API_UnIDLen, part.parentUnId);
    record->location = nullptr;
    if (!part.file.empty()) {
        record->location = new IO::Location(GS::UniString(part.file.c_str(), CC_UTF8));
        HostMemory::HandOut("file location", record->location);
    }
}

// The main identifier of a unique identifier: the text before "-{".
std::string MainId(const std::string& unId) {
    // Without "-{" find answers npos, and the whole text is the main identifier.
    return unId.substr(0, unId.find("-{"));
}

bool Matches(const Model::LibraryPart& part, const API_LibPart& wanted, bool onlyPlaceable) {
    // APILib_SpecID in the request accepts parts of any type.
    if (wanted.typeID != APILib_SpecID && part.type != wanted.typeID)
        return false;
    if (onlyPlaceable && !part.placeable)
        return false;
    std::string unId = Model::RecordText(wanted.ownUnID, API_UnIDLen);
    // An identifier settles the match and the name is ignored. Another revision matches too, as
    // only the main halves need to agree: "{A}-{1}" finds "{A}-{2}".
    if (!unId.empty())
        return part.unId == unId || MainId(part.unId) == MainId(unId);
    GS::UniString name = Model::RecordText(wanted.docu_UName, API_UniLongNameLen);
    // With neither identifier nor name, passing the type and placeable tests is enough.
    return name.IsEmpty() || part.name == name;
}

} // namespace

// A failed call leaves the count as it was.
GSErrCode ACAPI_LibraryPart_GetNum(Int32* count) {
    if (count == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_LibraryPart_GetNum"))
        return err;
    *count = static_cast<Int32>(Model::TheProject().library.parts.size());
    return NoError;
}

GSErrCode ACAPI_LibraryPart_Get(API_LibPart* libPart) {
    if (libPart == nullptr)
        return APIERR_BADPARS;
    const Model::Library& library = Model::TheProject().library;
    bool known = library.HasIndex(libPart->index);
    if (GSErrCode err =
            HostCalls::Enter("ACAPI_LibraryPart_Get",
                             known ? Model::Utf8Text(library.At(libPart->index).name) : std::string()))
        return err;
    if (!known)
        return APIERR_BADINDEX;
    FillRecord(libPart->index, library.At(libPart->index), libPart);
    return NoError;
}

GSErrCode ACAPI_LibraryPart_Search(API_LibPart* ancestor, bool createIfMissing, bool onlyPlaceable) {
    if (ancestor == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_LibraryPart_Search"))
        return err;
    const Model::Library& library = Model::TheProject().library;
    for (std::size_t i = 0; i < library.parts.size(); ++i)
        if (Matches(library.parts[i], *ancestor, onlyPlaceable)) {
            FillRecord(static_cast<Int32>(i + 1), library.parts[i], ancestor);
            return NoError;
        }
    if (createIfMissing)
        return Model::Journal::Refuse("ACAPI_LibraryPart_Search", APIERR_NOTSUPPORTED,
                                      "creating a missing part is not supported");
    // None: a search by name misses the name, any other the identifier or type.
    bool byName = Model::RecordText(ancestor->ownUnID, API_UnIDLen).empty() &&
                  !Model::RecordText(ancestor->docu_UName, API_UniLongNameLen).IsEmpty();
    return byName ? APIERR_BADNAME : APIERR_BADID;
}
