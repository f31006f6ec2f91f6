#pragma once

#include "Data/PlanRecords.hpp"

#include "ACAPinc.h"

namespace Tavro::Builders {

// Places furniture objects of the page as host objects of their template's library part (or the
// add-on's fallback part), sized through the part's A and B, on the furniture layer.
class FurnitureBuilder {
public:
    // The object is made on the floor; objectGuid is null unless it was made.
    static GSErrCode CreateFurniture(const FurnitureObject& object,
                                     const GS::Array<FurnitureTemplate>& templates, short floor,
                                     API_Guid& objectGuid);
    // Sets the real value of the first parameter of that name with a length or real number type;
    // APIERR_BADPARS without a list, APIERR_BADNAME when no parameter matches.
    static GSErrCode SetParamByName(API_AddParType** params, const GS::UniString& name, double value);
};

} // namespace Tavro::Builders
