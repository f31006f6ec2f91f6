#pragma once

#include "Definitions.hpp"
#include "GSGuid.hpp"

// The parts every project's libraries hold, by their fixed identifiers.
namespace BL {

enum class BuiltInLibPartID : Int32 {
    GeneralObjectLibPart = 120,
};

// A unique identifier: the main identifier of the part's family and the revision's.
class UnID {
public:
    UnID() = default;
    UnID(const GS::Guid& mainGuid, const GS::Guid& revGuid) : mainGuid(mainGuid), revGuid(revGuid) {}

    GS::Guid GetMainGuid() const { return mainGuid; }
    GS::Guid GetRevGuid() const { return revGuid; }

private:
    GS::Guid mainGuid;
    GS::Guid revGuid;
};

class BuiltInLibraryMainGuidContainer {
public:
    static BuiltInLibraryMainGuidContainer& GetInstance();
    // The part's main identifier with a null revision identifier.
    UnID GetUnIDWithNullRevGuid(BuiltInLibPartID id) const;

private:
    BuiltInLibraryMainGuidContainer() = default;
};

} // namespace BL
