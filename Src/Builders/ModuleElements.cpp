#include "Builders/ModuleElements.hpp"

namespace Tavro::Builders {

GSErrCode ModuleElements::InvertTransform(const TavroTransform&, TavroTransform& inverse) {
    inverse = TavroTransform{};
    return APIERR_NOTSUPPORTED;
}

void ModuleElements::CollectLocalUnitWalls(const TavroUnit&, const TavroTransform&, double,
                                           GS::Array<LocalWallData>&) {}

void ModuleElements::CollectLocalDoors(const GS::UniString&, const GS::Array<Transition>&,
                                       const TavroTransform&, GS::Array<LocalDoorData>&) {}

void ModuleElements::CollectLocalZones(const GS::UniString&, const TavroTransform&, const TavroSpaceData&,
                                       GS::Array<LocalZoneData>&) {}

void ModuleElements::CollectLocalFurniture(const GS::Array<const TavroUnit*>&,
                                           const GS::Array<FurnitureObject>&,
                                           GS::Array<LocalFurnitureData>&) {}

GSErrCode ModuleElements::CreateTempElementsForTemplate(const TavroUnit&, const TavroTransform&, double,
                                                        const GS::Array<Transition>&, TemplateElements&,
                                                        const TavroSpaceData*,
                                                        const GS::Array<FurnitureObject>*,
                                                        const GS::Array<FurnitureTemplate>*) {
    return APIERR_NOTSUPPORTED;
}

} // namespace Tavro::Builders
