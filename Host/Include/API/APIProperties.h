/*
 * Describes element properties and moves their values between an add-on and the host. A definition
 * states the shape of a value (collection type, value type, measure) and carries its default; an
 * API_Property joins that definition with one element's value and its state. The usual path lists
 * an element's definitions, passes a definition's guid to read the value, then either turns the
 * filled record into display text or hands it back to be stored.
 */
#pragma once

#include "API/APITypes.h"
#include "Array.hpp"
#include "Optional.hpp"

enum API_VariantType {
    API_PropertyUndefinedValueType = 0,
    API_PropertyIntegerValueType = 1,
    API_PropertyRealValueType = 2,
    API_PropertyStringValueType = 3,
    API_PropertyBooleanValueType = 4,
    API_PropertyGuidValueType = 5,
};

enum API_PropertyCollectionType {
    API_PropertyUndefinedCollectionType = 0,
    API_PropertySingleCollectionType = 1,
    API_PropertyListCollectionType = 2,
    API_PropertySingleChoiceEnumerationCollectionType = 3,
    API_PropertyMultipleChoiceEnumerationCollectionType = 4,
};

enum API_PropertyMeasureType {
    API_PropertyUndefinedMeasureType = 0,
    API_PropertyDefaultMeasureType = 1,
    API_PropertyLengthMeasureType = 2,
    API_PropertyAreaMeasureType = 3,
    API_PropertyVolumeMeasureType = 4,
    API_PropertyAngleMeasureType = 5,
};

enum API_PropertyDefinitionType {
    API_PropertyStaticBuiltInDefinitionType = 0,
    API_PropertyDynamicBuiltInDefinitionType = 1,
    API_PropertyCustomDefinitionType = 2,
};

// Which definitions ACAPI_Element_GetPropertyDefinitions lists.
enum API_PropertyDefinitionFilter {
    // The filters are plain codes, not bit flags: UserDefined | BuiltIn is 0 | 1 = 1, which is
    // BuiltIn alone, so use All for both. A zero filter still selects the user-defined ones.
    API_PropertyDefinitionFilter_UserDefined = 0,
    API_PropertyDefinitionFilter_BuiltIn = 1,
    API_PropertyDefinitionFilter_All = 2,
};

enum API_PropertyValueVariantStatus {
    API_VariantStatusNull = 0,
    API_VariantStatusUserUndefined = 1,
    API_VariantStatusNormal = 2,
};

enum API_PropertyStatus {
    API_Property_NotAvailable = 0,
    API_Property_NotEvaluated = 1,
    API_Property_HasValue = 2,
};

// A tagged value whose members all exist side by side, not in a union. `type` tells which one
// counts, so set both together: filling doubleValue with 2.5 while `type` stays undefined leaves a
// value that does not say it is a real.
struct API_Variant {
    API_VariantType type = API_PropertyUndefinedValueType;
    Int32 intValue = 0;
    double doubleValue = 0.0;
    bool boolValue = false;
    GS::UniString uniStringValue;
    API_Guid guidValue;
};

struct API_ListVariant {
    API_VariantType type = API_PropertyUndefinedValueType;
    // Each entry has its own `type` besides the list's, so keep the two in agreement when adding
    // entries.
    GS::Array<API_Variant> variants;
};

// One possible value of an enumeration: its key, the text shown to the user, and an optional
// text that is the same in every language.
struct API_SingleEnumerationVariant {
    API_Variant keyVariant;
    API_Variant displayVariant;
    GS::Optional<GS::UniString> nonLocalizedValue;
};

// Nothing in this record tells which of the variants below is in use; that follows from the
// collectionType of the definition, so keep the two together.
struct API_PropertyValue {
    API_PropertyValueVariantStatus variantStatus = API_VariantStatusNull;
    API_Variant singleVariant;
    API_ListVariant listVariant;
    API_Variant singleEnumVariant;
};

struct API_PropertyDefinition {
    API_Guid guid;
    API_Guid groupGuid;
    GS::UniString name;
    GS::UniString description;
    API_PropertyCollectionType collectionType = API_PropertyUndefinedCollectionType;
    API_VariantType valueType = API_PropertyUndefinedValueType;
    API_PropertyMeasureType measureType = API_PropertyUndefinedMeasureType;
    // Unlike the three types above, this one has no undefined code: a fresh record already reads
    // as static built-in, so a custom definition must set it explicitly.
    API_PropertyDefinitionType definitionType = API_PropertyStaticBuiltInDefinitionType;
    API_PropertyValue defaultValue;
    GS::Array<API_SingleEnumerationVariant> possibleEnumValues;
    bool canValueBeEditable = false;
    GS::Array<API_Guid> availability;
};

// An element's value of a property.
struct API_Property {
    API_PropertyDefinition definition;
    API_PropertyValue value;
    API_PropertyStatus status = API_Property_NotAvailable;
    // A fresh record starts as default and not available, so a value written into `value` alone
    // leaves both fields saying otherwise.
    bool isDefault = true;
};

// The definitions available for the element.
GSErrCode ACAPI_Element_GetPropertyDefinitions(const API_Guid& elemGuid, API_PropertyDefinitionFilter filter,
                                               GS::Array<API_PropertyDefinition>& propertyDefinitions);
// The element's value of the property: its own value, or the definition's default.
GSErrCode ACAPI_Element_GetPropertyValue(const API_Guid& elemGuid, const API_Guid& propertyDefinitionGuid,
                                         API_Property& property);
GSErrCode ACAPI_Element_SetProperty(const API_Guid& elemGuid, const API_Property& property);
// The value as the user sees it (an enumeration's display text).
GSErrCode ACAPI_Property_GetPropertyValueString(const API_Property& property,
                                                GS::UniString* propertyValueString);
