#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"
#include "Project.hpp"

// Only objects have a reference point here: their position, at their elevation above their story.
GSErrCode ACAPI_Element_NeigToCoord(API_Neig* neigPtr, API_Coord3D* coord3D, API_Coord3D*) {
    if (neigPtr == nullptr || coord3D == nullptr)
        return APIERR_BADPARS;
    const API_Neig& neig = *neigPtr;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_NeigToCoord", Model::GuidText(neig.guid)))
        return err;
    if (neig.neigID != APINeig_Element)
        return Model::Journal::Refuse("ACAPI_Element_NeigToCoord", APIERR_BADPARS,
                                      "only the element's own neig");
    const Model::StoredElement* element = Model::TheProject().Elements().Find(neig.guid);
    if (element == nullptr)
        return APIERR_BADID;
    if (element->Type() != API_ObjectID)
        return Model::Journal::Refuse("ACAPI_Element_NeigToCoord", APIERR_BADPARS,
                                      "the element has no reference point");
    const API_ObjectType& object = element->record.object;
    *coord3D = API_Coord3D{object.pos.x, object.pos.y, object.level};
    return NoError;
}
