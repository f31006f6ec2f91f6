#include "BuiltInLibrary.hpp"

namespace BL {

BuiltInLibraryMainGuidContainer& BuiltInLibraryMainGuidContainer::GetInstance() {
    static BuiltInLibraryMainGuidContainer instance;
    return instance;
}

// The general object's main identifier is fixed (Host/README.md); other parts have none here.
UnID BuiltInLibraryMainGuidContainer::GetUnIDWithNullRevGuid(BuiltInLibPartID id) const {
    if (id == BuiltInLibPartID::GeneralObjectLibPart)
        return UnID(GS::Guid("{F938E33A-329D-4A36-BE3E-85E126820996}"), GS::Guid());
    return UnID();
}

} // namespace BL
