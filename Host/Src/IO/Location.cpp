/*
 * Keeps a file path as one slash-separated text and edits or reads it at its last part. Each edit
 * checks its input before changing the path, so a refused call leaves the location as it was.
 */
#include "Location.hpp"

#include "API/APIErrorCodes.h"
#include "Memory/MemoryLedger.hpp"

namespace IO {

Name::Name() = default;
Name::Name(const GS::UniString& text) : text(text) {}

GS::UniString Name::ToString() const {
    return text;
}

Location::Location() = default;
Location::Location(const GS::UniString& path) : path(path) {}
Location::Location(const Location& other) : path(other.path) {}
Location& Location::operator=(const Location& other) {
    path = other.path;
    return *this;
}
// A location the host handed out is counted until the add-on deletes it.
Location::~Location() {
    // TakeBack goes by the object's address and answers false for one that was not handed out, so
    // local variables and copies can be destroyed here too.
    HostMemory::TakeBack("file location", this);
}

GSErrCode Location::AppendToLocal(const Name& name) {
    GS::UniString text = name.ToString();
    // A slash inside the name would add more than one level, and DeleteLastLocalName could then
    // not undo the step.
    if (text.IsEmpty() || text.Contains(GS::UniChar('/')))
        return APIERR_BADPARS;
    // The root ends in a slash already: "/" with "tmp" gives "/tmp", while "/tmp" with "a" gives
    // "/tmp/a".
    if (path.GetLast() != '/')
        path += GS::UniChar('/');
    path += text;
    return NoError;
}

GSErrCode Location::DeleteLastLocalName() {
    UIndex slash = path.FindLast(GS::UniChar('/'));
    if (path.IsEmpty() || path == "/" || slash == MaxUIndex)
        return APIERR_BADPARS;
    // A slash at position 0 means the parent is the root, which keeps its slash: "/tmp" becomes
    // "/", and "/tmp/a" becomes "/tmp".
    path = slash == 0 ? GS::UniString("/") : path.GetPrefix(slash);
    return NoError;
}

GSErrCode Location::GetLastLocalName(Name* name) const {
    if (name == nullptr)
        return APIERR_BADPARS;
    // For "/tmp/a.txt" the length is 10 and the last slash is at 4, so the suffix has 10 - 4 - 1 =
    // 5 characters, "a.txt". A path without a slash is its own last name.
    UIndex slash = path.FindLast(GS::UniChar('/'));
    if (path.IsEmpty() || path == "/")
        return APIERR_BADPARS;
    *name = Name(slash == MaxUIndex ? path : path.GetSuffix(path.GetLength() - slash - 1));
    return NoError;
}

GSErrCode Location::ToPath(GS::UniString* text) const {
    if (text == nullptr)
        return APIERR_BADPARS;
    *text = path;
    return NoError;
}

GS::UniString Location::ToDisplayText() const {
    return path;
}

FileSystem fileSystem;

} // namespace IO
