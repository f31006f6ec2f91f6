#include "Builders/PropertySetter.hpp"

#include "Core/Logger.hpp"

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("PropertySetter");

struct PositionCache {
    bool found = false;
    API_PropertyDefinition definition {};
    API_Guid definitionGuid {};
};

PositionCache cache;

const GS::UniString kExterior("Exterior");

// Gives a readable form of a choice's key for the log; the value written to the element is the key
// itself, not this text.
GS::UniString KeyText(const API_Variant& key) {
    switch (key.type) {
    case API_PropertyGuidValueType:
        return APIGuidToString(key.guidValue);
    case API_PropertyIntegerValueType:
        return GS::UniString::Printf("%d", static_cast<int>(key.intValue));
    default:
        return key.uniStringValue;
    }
}

// The non-localized value is tried first because it does not depend on the language; the display
// text is the fallback when that value is absent or does not match. Case is ignored in both.
bool IsExterior(const API_SingleEnumerationVariant& value) {
    if (value.nonLocalizedValue.HasValue() && value.nonLocalizedValue.Get().IsEqualIgnoreCase(kExterior))
        return true;
    return value.displayVariant.uniStringValue.IsEqualIgnoreCase(kExterior);
}

} // namespace

GSErrCode PropertySetter::FindPositionProperty(const API_Guid& element) {
    // Once the cache is filled the element is not looked at, so a hit does not prove that this
    // particular element has the property.
    if (cache.found)
        return NoError;
    GS::Array<API_PropertyDefinition> definitions;
    const GSErrCode err =
        ACAPI_Element_GetPropertyDefinitions(element, API_PropertyDefinitionFilter_BuiltIn, definitions);
    if (err != NoError) {
        Logger::Warning(kTag, GS::UniString::Printf("Failed to get property definitions: %d", err));
        return err;
    }
    for (const API_PropertyDefinition& definition : definitions) {
        if (definition.name.IsEqualIgnoreCase("Position")) {
            cache.definition = definition;
            cache.definitionGuid = definition.guid;
            // Set only here, so a failed search leaves the cache empty and the next call tries
            // again.
            cache.found = true;
            Logger::Debug(kTag, "Position property found and cached");
            return NoError;
        }
    }
    Logger::Warning(kTag, "Position property not found in built-in properties");
    return APIERR_GENERAL;
}

GSErrCode PropertySetter::SetPositionToExterior(const API_Guid& element) {
    GSErrCode err = FindPositionProperty(element);
    if (err != NoError)
        return err;
    const API_PropertyDefinition& definition = cache.definition;
    if (definition.collectionType != API_PropertySingleChoiceEnumerationCollectionType) {
        Logger::Warning(
            kTag, GS::UniString::Printf("Position property is not a single choice enumeration (type: %d)",
                                        static_cast<int>(definition.collectionType)));
        return APIERR_GENERAL;
    }
    for (const API_SingleEnumerationVariant& value : definition.possibleEnumValues) {
        if (!IsExterior(value))
            continue;
        Logger::Debug(kTag, GS::UniString::Printf("Found Exterior enum: display='%T', key='%T'",
                                                  value.displayVariant.uniStringValue.ToPrintf(),
                                                  KeyText(value.keyVariant).ToPrintf()));
        API_Property property {};
        err = ACAPI_Element_GetPropertyValue(element, cache.definitionGuid, property);
        if (err != NoError) {
            Logger::Warning(kTag, GS::UniString::Printf("Failed to get Position property value: %d", err));
            return err;
        }
        property.value.variantStatus = API_VariantStatusNormal;
        property.value.singleVariant = value.keyVariant;
        property.status = API_Property_HasValue;
        property.isDefault = false;
        err = ACAPI_Element_SetProperty(element, property);
        if (err != NoError) {
            Logger::Warning(kTag, GS::UniString::Printf("Failed to set Position property: %d", err));
            return err;
        }
        Logger::Debug(kTag, "Position property set to Exterior");
        return NoError;
    }
    Logger::Warning(kTag, "Exterior enumeration value not found in Position property");
    return APIERR_GENERAL;
}

void PropertySetter::InvalidateCache() {
    // Assigning a fresh object clears the definition, its GUID and the found flag together.
    cache = PositionCache();
    Logger::Debug(kTag, "Property cache invalidated");
}

} // namespace Tavro::Builders
