#pragma once

#include "ACAPinc.h"

#include <map>
#include <vector>

namespace Model {

bool SameVariant(const API_Variant& a, const API_Variant& b);
bool SameValue(const API_PropertyValue& a, const API_PropertyValue& b);

// An element's own property values by definition identifier.
using PropertyValues = std::map<API_Guid, API_PropertyValue>;
bool SameValues(const PropertyValues& a, const PropertyValues& b);

// The property definitions of the project: the built-in ones (a "Position" single-choice
// enumeration among them) and the user's.
struct PropertyDefinitions {
    std::vector<API_PropertyDefinition> builtIn;
    std::vector<API_PropertyDefinition> custom;

    static PropertyDefinitions Seeded();
    const API_PropertyDefinition* Find(const API_Guid& guid) const;
    const API_PropertyDefinition* FindByName(const GS::UniString& name) const;
};

// The identifier of the built-in "Position" property and of its three values.
API_Guid PositionPropertyGuid();

// The enumeration value of the definition whose display or non-localised text is `text`; null
// when there is none.
const API_SingleEnumerationVariant* FindEnumValue(const API_PropertyDefinition& definition,
                                                  const GS::UniString& text);
// A value of the definition that the host accepts: its type fits the definition, and an
// enumeration's value is one of its keys.
bool IsValidValue(const API_PropertyDefinition& definition, const API_PropertyValue& value);

} // namespace Model
