/*
 * Gives the add-on access to element properties: listing definitions, reading and setting values,
 * and turning a value into text. An element stores only values of its own, and reading falls back
 * to the definition's default where it has none. Setting a value as default therefore removes the
 * stored entry. The text conversion works from the property passed in alone and looks up neither
 * the element nor the project.
 */
#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"
#include "Project.hpp"

namespace {

// Gives the plain text of a variant by its type: the real 1.5 becomes "1.50" and the boolean true
// becomes "Yes". A type without a case gives an empty text.
GS::UniString VariantText(const API_Variant& v) {
    switch (v.type) {
    case API_PropertyIntegerValueType:
        return GS::UniString::Printf("%d", v.intValue);
    case API_PropertyRealValueType:
        return GS::UniString::Printf("%.2f", v.doubleValue);
    case API_PropertyStringValueType:
        return v.uniStringValue;
    case API_PropertyBooleanValueType:
        return GS::UniString(v.boolValue ? "Yes" : "No");
    case API_PropertyGuidValueType:
        return APIGuidToString(v.guidValue);
    default:
        return GS::UniString();
    }
}

} // namespace

GSErrCode ACAPI_Element_GetPropertyDefinitions(const API_Guid& elemGuid, API_PropertyDefinitionFilter filter,
                                               GS::Array<API_PropertyDefinition>& propertyDefinitions) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_GetPropertyDefinitions", Model::GuidText(elemGuid)))
        return err;
    const Model::Project& project = Model::TheProject();
    if (!project.Elements().Contains(elemGuid))
        return APIERR_BADID;
    // The caller's array is emptied only once the element is known to exist. The element does not
    // narrow the list further, and a filter other than the three tested here gives an empty list
    // with NoError.
    propertyDefinitions.Clear();
    if (filter == API_PropertyDefinitionFilter_BuiltIn || filter == API_PropertyDefinitionFilter_All)
        for (const auto& definition : project.properties.builtIn)
            propertyDefinitions.Push(definition);
    if (filter == API_PropertyDefinitionFilter_UserDefined || filter == API_PropertyDefinitionFilter_All)
        for (const auto& definition : project.properties.custom)
            propertyDefinitions.Push(definition);
    return NoError;
}

GSErrCode ACAPI_Element_GetPropertyValue(const API_Guid& elemGuid, const API_Guid& propertyDefinitionGuid,
                                         API_Property& property) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_GetPropertyValue", Model::GuidText(elemGuid)))
        return err;
    const Model::Project& project = Model::TheProject();
    const Model::StoredElement* element = project.Elements().Find(elemGuid);
    if (element == nullptr)
        return APIERR_BADID;
    const API_PropertyDefinition* definition = project.properties.Find(propertyDefinitionGuid);
    if (definition == nullptr)
        return APIERR_BADID;
    property = API_Property();
    property.definition = *definition;
    auto own = element->properties.find(propertyDefinitionGuid);
    // No entry in the element's own map means the default applies, so the flag is derived and not
    // stored.
    property.isDefault = own == element->properties.end();
    // A default is read from the definition at each call, so it is not copied into the element.
    property.value = property.isDefault ? definition->defaultValue : own->second;
    property.status = API_Property_HasValue;
    return NoError;
}

GSErrCode ACAPI_Element_SetProperty(const API_Guid& elemGuid, const API_Property& property) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_SetProperty", Model::GuidText(elemGuid)))
        return err;
    if (GSErrCode err = Model::Journal::RequireUndoScope("ACAPI_Element_SetProperty"))
        return err;
    Model::Project& project = Model::TheProject();
    Model::StoredElement* element = project.Elements().Find(elemGuid);
    if (element == nullptr)
        return APIERR_BADID;
    // Only the identifier is taken from the caller's definition; the value is checked against the
    // project's own copy, so altered enumeration entries in the caller's copy have no effect.
    const API_PropertyDefinition* definition = project.properties.Find(property.definition.guid);
    if (definition == nullptr)
        return Model::Journal::Refuse("ACAPI_Element_SetProperty", APIERR_BADID,
                                      "no such property definition");
    // The check comes before the default flag is looked at, so a property sent as default must
    // still carry a value that fits.
    if (!Model::IsValidValue(*definition, property.value))
        return Model::Journal::Refuse("ACAPI_Element_SetProperty", APIERR_BADPARS,
                                      "the value does not fit the definition \"" +
                                          Model::Utf8Text(definition->name) + "\"");
    // Erasing makes the next read report the default again, and does nothing if the element had no
    // value of its own. Storing the default as an own value instead would make isDefault false.
    if (property.isDefault)
        element->properties.erase(definition->guid);
    else
        element->properties[definition->guid] = property.value;
    return NoError;
}

GSErrCode ACAPI_Property_GetPropertyValueString(const API_Property& property,
                                                GS::UniString* propertyValueString) {
    if (propertyValueString == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Property_GetPropertyValueString"))
        return err;
    const API_PropertyDefinition& definition = property.definition;
    const API_PropertyValue& value = property.value;
    // A value that is undefined or null is no error: it gives an empty text.
    if (value.variantStatus != API_VariantStatusNormal) {
        *propertyValueString = GS::UniString();
        return NoError;
    }
    // Enumeration values hold keys, so the shown text is found through the entry with the same
    // key; a key that no entry has gives an empty text.
    auto display = [&definition](const API_Variant& key) {
        for (const auto& e : definition.possibleEnumValues)
            if (Model::SameVariant(e.keyVariant, key))
                return e.displayVariant.uniStringValue;
        return GS::UniString();
    };
    switch (definition.collectionType) {
    case API_PropertySingleChoiceEnumerationCollectionType:
        *propertyValueString = display(value.singleVariant);
        return NoError;
    case API_PropertyMultipleChoiceEnumerationCollectionType:
    case API_PropertyListCollectionType: {
        GS::UniString text;
        for (const auto& v : value.listVariant.variants) {
            // The separator goes in front of an item once there is text, so none trails at the
            // end: the integers 1 and 2 give "1; 2".
            if (!text.IsEmpty())
                text += "; ";
            // List items are values and are formatted directly, while multiple-choice items are
            // keys and need the lookup.
            text += definition.collectionType == API_PropertyListCollectionType ? VariantText(v) : display(v);
        }
        *propertyValueString = text;
        return NoError;
    }
    default:
        *propertyValueString = VariantText(value.singleVariant);
        return NoError;
    }
}
