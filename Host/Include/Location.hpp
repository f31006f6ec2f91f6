#pragma once

#include "Definitions.hpp"
#include "UniString.hpp"

namespace IO {

// One local name: the name of a file or a folder, without a separator.
class Name {
public:
    Name();
    explicit Name(const GS::UniString& text);

    GS::UniString ToString() const;

private:
    GS::UniString text;
};

// A place in the file system, by its path text.
class Location {
public:
    Location();
    explicit Location(const GS::UniString& path);
    Location(const Location& other);
    Location& operator=(const Location& other);
    ~Location();

    // The place of `name` inside this folder.
    GSErrCode AppendToLocal(const Name& name);
    // The folder holding this place; an error on the root or an empty location.
    GSErrCode DeleteLastLocalName();
    GSErrCode GetLastLocalName(Name* name) const;
    GSErrCode ToPath(GS::UniString* path) const;

    GS::UniString ToDisplayText() const;

private:
    GS::UniString path;
};

class FileSystem {
public:
    enum AccessDeniedTreatment {
        OnlyFailWhenAccessDenied = 0,
        FailWhenAccessDenied = 1,
        DontFailWhenAccessDenied = 2
    };
    enum SpecialFolderID { TemporaryFolder = 0 };

    // Creates the folder (and nothing above it); an existing folder is an error code the caller
    // may ignore.
    GSErrCode CreateFolder(const Location& folder, AccessDeniedTreatment treatment = FailWhenAccessDenied);
    // The place of a folder the host keeps for the given purpose.
    GSErrCode GetSpecialLocation(SpecialFolderID folderID, Location* location);
};

extern FileSystem fileSystem;

} // namespace IO
