/*
 * Defines how property values are compared, looked up and checked, and seeds the built-in
 * "Position" enumeration. Comparison is built in layers, from single variants through whole values
 * to an element's map of values. Validation rests on the same variant comparison, because an
 * enumeration value is stored as the key of its entry and not as its text.
 */
#include "Properties.hpp"

namespace Model {

namespace {

API_Guid FixedGuid(const char* text) {
    return APIGuidFromString(text);
}

API_Variant GuidVariant(const API_Guid& guid) {
    API_Variant v;
    v.type = API_PropertyGuidValueType;
    v.guidValue = guid;
    return v;
}

API_Variant TextVariant(const char* text) {
    API_Variant v;
    v.type = API_PropertyStringValueType;
    v.uniStringValue = GS::UniString(text);
    return v;
}

bool SameVariants(const GS::Array<API_Variant>& a, const GS::Array<API_Variant>& b) {
    if (a.GetSize() != b.GetSize())
        return false;
    for (UIndex i = 0; i < a.GetSize(); ++i)
        if (!SameVariant(a[i], b[i]))
            return false;
    return true;
}

// A key matches only in both type and content, so the text "Exterior" is no key of "Position",
// whose keys are identifiers.
bool IsKeyOf(const API_PropertyDefinition& definition, const API_Variant& key) {
    for (const auto& value : definition.possibleEnumValues)
        if (SameVariant(value.keyVariant, key))
            return true;
    return false;
}

} // namespace

// The types must agree before a member is read, so the integer 1 and the real 1.0 differ. Reals
// are compared exactly, without a tolerance. Two variants of the same type without a case here
// count as equal.
bool SameVariant(const API_Variant& a, const API_Variant& b) {
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case API_PropertyIntegerValueType:
        return a.intValue == b.intValue;
    case API_PropertyRealValueType:
        return a.doubleValue == b.doubleValue;
    case API_PropertyStringValueType:
        return a.uniStringValue == b.uniStringValue;
    case API_PropertyBooleanValueType:
        return a.boolValue == b.boolValue;
    case API_PropertyGuidValueType:
        return a.guidValue == b.guidValue;
    default:
        return true;
    }
}

// Compares the single, list and enumeration slots whatever the collection type is, so a difference
// in a slot that the definition does not use still makes two values unequal.
bool SameValue(const API_PropertyValue& a, const API_PropertyValue& b) {
    return a.variantStatus == b.variantStatus && SameVariant(a.singleVariant, b.singleVariant) &&
           a.listVariant.type == b.listVariant.type &&
           SameVariants(a.listVariant.variants, b.listVariant.variants) &&
           SameVariant(a.singleEnumVariant, b.singleEnumVariant);
}

bool SameValues(const PropertyValues& a, const PropertyValues& b) {
    if (a.size() != b.size())
        return false;
    // Both maps are sorted by identifier and have the same size, so walking them in step pairs
    // equal keys. With keys A, B against A, C the walk stops at the second pair.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || !SameValue(ia->second, ib->second))
            return false;
    return true;
}

API_Guid PositionPropertyGuid() {
    return FixedGuid("{5A3F8C21-7E0B-4D6A-9C2E-1B7D4E8F0A11}");
}

PropertyDefinitions PropertyDefinitions::Seeded() {
    API_PropertyDefinition position;
    position.guid = PositionPropertyGuid();
    position.groupGuid = FixedGuid("{5A3F8C21-7E0B-4D6A-9C2E-1B7D4E8F0A10}");
    position.name = "Position";
    position.description = "Where the element stands: on the building's outside or inside.";
    position.collectionType = API_PropertySingleChoiceEnumerationCollectionType;
    // The value type describes the texts shown; the keys are identifiers, which is why enumeration
    // values are checked against the keys and not against this type.
    position.valueType = API_PropertyStringValueType;
    position.measureType = API_PropertyDefaultMeasureType;
    position.definitionType = API_PropertyStaticBuiltInDefinitionType;
    position.canValueBeEditable = true;
    // The order matters: the default value below is taken by index, and index 2 is "Undefined". An
    // entry inserted before it would change the default.
    const std::pair<const char*, const char*> values[] = {
        {"{5A3F8C21-7E0B-4D6A-9C2E-1B7D4E8F0A12}", "Exterior"},
        {"{5A3F8C21-7E0B-4D6A-9C2E-1B7D4E8F0A13}", "Interior"},
        {"{5A3F8C21-7E0B-4D6A-9C2E-1B7D4E8F0A14}", "Undefined"},
    };
    for (auto [key, text] : values) {
        API_SingleEnumerationVariant value;
        value.keyVariant = GuidVariant(FixedGuid(key));
        value.displayVariant = TextVariant(text);
        value.nonLocalizedValue = GS::UniString(text);
        position.possibleEnumValues.Push(value);
    }
    position.defaultValue.variantStatus = API_VariantStatusNormal;
    // The default holds the entry's key, the form in which IsValidValue expects a single choice.
    position.defaultValue.singleVariant = position.possibleEnumValues[2].keyVariant;

    PropertyDefinitions definitions;
    definitions.builtIn.push_back(position);
    return definitions;
}

// Searches the built-in definitions before the user's. The pointer leads into one of the two
// vectors, so adding or removing definitions there can invalidate it.
const API_PropertyDefinition* PropertyDefinitions::Find(const API_Guid& guid) const {
    for (const auto* list : {&builtIn, &custom})
        for (const auto& definition : *list)
            if (definition.guid == guid)
                return &definition;
    return nullptr;
}

// The comparison is exact, and a built-in definition wins over a user's one of the same name.
const API_PropertyDefinition* PropertyDefinitions::FindByName(const GS::UniString& name) const {
    for (const auto* list : {&builtIn, &custom})
        for (const auto& definition : *list)
            if (definition.name == name)
                return &definition;
    return nullptr;
}

const API_SingleEnumerationVariant* FindEnumValue(const API_PropertyDefinition& definition,
                                                  const GS::UniString& text) {
    // The first entry that matches by either text is taken. The non-localised text is optional, so
    // HasValue must be asked before Get. The result points into the definition and lives no longer
    // than it.
    for (const auto& value : definition.possibleEnumValues)
        if (value.displayVariant.uniStringValue == text ||
            (value.nonLocalizedValue.HasValue() && value.nonLocalizedValue.Get() == text))
            return &value;
    return nullptr;
}

bool IsValidValue(const API_PropertyDefinition& definition, const API_PropertyValue& value) {
    // A value without normal status carries nothing to check: user-undefined and null are accepted
    // whatever the variants hold, and other statuses are refused.
    if (value.variantStatus != API_VariantStatusNormal)
        return value.variantStatus == API_VariantStatusUserUndefined ||
               value.variantStatus == API_VariantStatusNull;
    switch (definition.collectionType) {
    case API_PropertySingleCollectionType:
        return value.singleVariant.type == definition.valueType;
    case API_PropertyListCollectionType:
        // An empty list passes, as the loop finds no item of a wrong type; the same holds for an
        // empty multiple choice below.
        for (const auto& v : value.listVariant.variants)
            if (v.type != definition.valueType)
                return false;
        return true;
    case API_PropertySingleChoiceEnumerationCollectionType:
        return IsKeyOf(definition, value.singleVariant);
    case API_PropertyMultipleChoiceEnumerationCollectionType:
        for (const auto& v : value.listVariant.variants)
            if (!IsKeyOf(definition, v))
                return false;
        return true;
    default:
        return false;
    }
}

} // namespace Model
