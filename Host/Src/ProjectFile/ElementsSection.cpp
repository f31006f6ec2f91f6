// The "elements" section: what every element has (type, id, story, properties); the rest is
// its type's codec's.

#include "Model/RecordCheck.hpp"
#include "ElementCodecs.hpp"

#include "Model/ElementDefaults.hpp"
#include "Model/ElementRules.hpp"
#include "Model/ElementTypeNames.hpp"

namespace ProjectFile {

namespace {

// The definition and not the JSON type decides how the node is read: the number 3 for a text
// property fails in UniText. Only single values and single choices are handled; all other kinds
// reach the Fail at the end.
API_PropertyValue ReadPropertyValue(const Node& node, const API_PropertyDefinition& definition) {
    API_PropertyValue value;
    value.variantStatus = API_VariantStatusNormal;
    std::string name = Model::Utf8Text(definition.name);
    switch (definition.collectionType) {
    case API_PropertySingleChoiceEnumerationCollectionType: {
        const API_SingleEnumerationVariant* choice = Model::FindEnumValue(definition, node.UniText());
        if (choice == nullptr)
            node.Fail("\"" + node.Text() + "\" is not a value of \"" + name + "\"");
        // Stores the choice's key and not its text; WritePropertyValue finds the choice again by
        // comparing keys.
        value.singleVariant = choice->keyVariant;
        return value;
    }
    case API_PropertySingleCollectionType:
        value.singleVariant.type = definition.valueType;
        switch (definition.valueType) {
        case API_PropertyIntegerValueType:
            value.singleVariant.intValue = node.Integer();
            return value;
        case API_PropertyRealValueType:
            value.singleVariant.doubleValue = node.Number();
            return value;
        case API_PropertyStringValueType:
            value.singleVariant.uniStringValue = node.UniText();
            return value;
        case API_PropertyBooleanValueType:
            value.singleVariant.boolValue = node.Bool();
            return value;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Fail never returns, so this path needs no return value.
    node.Fail("the values of \"" + name + "\" cannot be given in a project file");
}

// An enumeration's value is a key, so its text is looked up among the definition's choices; other
// values are written by the type held in the variant itself. Null stands for a key that matches no
// choice and for a variant type without a case here.
void WritePropertyValue(Writer& writer, const API_PropertyDefinition& definition,
                        const API_PropertyValue& value) {
    const API_Variant& v = value.singleVariant;
    if (definition.collectionType == API_PropertySingleChoiceEnumerationCollectionType) {
        for (const auto& choice : definition.possibleEnumValues)
            if (Model::SameVariant(choice.keyVariant, v)) {
                // The text that does not depend on the language comes first; the displayed one is
                // used when a choice has none.
                Text(writer, choice.nonLocalizedValue.HasValue() ? choice.nonLocalizedValue.Get()
                                                                 : choice.displayVariant.uniStringValue);
                return;
            }
        writer.Null();
        return;
    }
    switch (v.type) {
    case API_PropertyIntegerValueType:
        writer.Int(v.intValue);
        return;
    case API_PropertyRealValueType:
        Number(writer, v.doubleValue);
        return;
    case API_PropertyStringValueType:
        Text(writer, v.uniStringValue);
        return;
    case API_PropertyBooleanValueType:
        writer.Bool(v.boolValue);
        return;
    default:
        writer.Null();
        return;
    }
}

// {"Position": "Exterior"}: values by definition name; an enumeration's by its text.
Model::PropertyValues ReadProperties(const Node& node, const Model::Project& project) {
    // Keyed by the definition's guid, though the file names properties, so renaming a definition
    // does not detach its values.
    Model::PropertyValues values;
    ObjectReader members(node);
    // All() marks each member as read, so no Finish() is needed here; an unknown name is caught by
    // the lookup below.
    for (const auto& [name, valueNode] : members.All()) {
        const API_PropertyDefinition* definition = project.properties.FindByName(
            GS::UniString(name.c_str(), static_cast<USize>(name.size()), CC_UTF8));
        if (definition == nullptr)
            node.Fail("unknown property \"" + name + "\"");
        API_PropertyValue value = ReadPropertyValue(valueNode, *definition);
        // The right JSON type is not enough: the definition can still refuse the value.
        if (!Model::IsValidValue(*definition, value))
            valueNode.Fail("the value does not fit \"" + name + "\"");
        values[definition->guid] = value;
    }
    return values;
}

void WriteProperties(Writer& writer, const Model::Project& project, const Model::PropertyValues& values) {
    Key(writer, "properties");
    writer.StartObject();
    for (const auto& [guid, value] : values) {
        const API_PropertyDefinition* definition = project.properties.Find(guid);
        // Without its definition a value has no name to be written under, so it is skipped.
        if (definition == nullptr)
            continue;
        Text(writer, definition->name);
        WritePropertyValue(writer, *definition, value);
    }
    writer.EndObject();
}

void ReadElement(const Node& node, ReadContext& context) {
    Model::Project& project = context.project;
    ObjectReader members(node);
    Node typeNode = members.Required("type");
    std::string typeName = typeNode.Text();
    API_ElemType type {};
    const ElementCodec* codec = nullptr;
    if (Model::TypeByName(typeName, &type.typeID))
        codec = FindElementCodec(type.typeID);
    if (codec == nullptr)
        members.Fail("unknown type \"" + typeName + "\"");

    Model::StoredElement element;
    element.record = Model::DefaultRecord(project, type);
    element.memo = Model::DefaultMemo(type);
    if (auto story = members.Optional("story")) {
        int index = story->Integer();
        if (index != static_cast<short>(index) || !project.stories.Exists(static_cast<short>(index)))
            story->Fail("story " + std::to_string(index) + " does not exist");
        element.record.header.floorInd = static_cast<short>(index);
    }
    if (auto layer = members.Optional("layer"))
        element.record.header.layer =
            ReadAttributeReference(*layer, project.undoable.attributes, API_LayerID);
    std::optional<Node> id = members.Optional("id");
    codec->read(members, context, element);
    if (auto properties = members.Optional("properties"))
        element.properties = ReadProperties(*properties, project);
    members.Finish();

    std::string shortName;
    element.record.header.guid = id ? Identify(*id, project, &shortName) : project.NewElementGuid();

    // The host's own rules decide what a project may hold.
    API_ElementMemo memo = Model::ZeroedRecord<API_ElementMemo>();
    if (Model::WriteMemo(element.memo, APIMemoMask_Polygon | APIMemoMask_TextContent | APIMemoMask_Paragraph,
                         &memo) != NoError)
        members.Fail("out of memory");
    std::string why;
    GSErrCode err = Model::CheckElement(project, element.record, &memo, &why);
    ACAPI_DisposeElemMemoHdls(&memo);
    if (err != NoError)
        members.Fail("the host refuses the " + typeName + ": " + why);
    project.Elements().Add(element);
    if (!shortName.empty())
        project.SetShortName(shortName, element.Guid());
}

void ReadElements(const Node& value, ReadContext& context) {
    for (rapidjson::SizeType i = 0; i < value.Array().Size(); ++i)
        ReadElement(value.Item(i), context);
}

// Mirrors ReadElement: common members first, then the codec's, then the properties.
void WriteElements(Writer& writer, const Model::Project& project) {
    Key(writer, "elements");
    writer.StartArray();
    for (const API_Guid& guid : project.Elements().Ids()) {
        // The guid comes from the same store, so the result of Find is dereferenced without a
        // test.
        const Model::StoredElement& element = *project.Elements().Find(guid);
        writer.StartObject();
        Key(writer, "type");
        Text(writer, Model::TypeName(element.Type()));
        Key(writer, "id");
        Text(writer, project.NameOf(guid));
        Key(writer, "story");
        writer.Int(element.Head().floorInd);
        // Left out when it equals the default for this type, which ReadElement fills in again from
        // DefaultRecord.
        if (element.Head().layer != Model::DefaultRecord(project, element.Head().type).header.layer) {
            Key(writer, "layer");
            WriteAttributeReference(writer, project.undoable.attributes, API_LayerID, element.Head().layer);
        }
        // A type without a codec still gets its common members written.
        if (const ElementCodec* codec = FindElementCodec(element.Type()))
            codec->write(writer, project, element);
        if (!element.properties.empty())
            WriteProperties(writer, project, element.properties);
        writer.EndObject();
    }
    writer.EndArray();
}

const bool registered = RegisterSection({"elements", Rank::Elements, ReadElements, WriteElements});

} // namespace

// Accepts a guid or any other non-empty text as a short name. A guid is returned as it is and
// leaves shortName untouched; a short name gets a new guid and is handed back through shortName,
// for the caller to bind with SetShortName after adding the object.
API_Guid Identify(const Node& id, Model::Project& project, std::string* shortName) {
    std::string name = id.Text();
    GS::Guid parsed;
    bool isGuid = parsed.FromUniString(GS::UniString(name.c_str(), static_cast<USize>(name.size()), CC_UTF8));
    API_Guid guid = isGuid ? GSGuid2APIGuid(parsed) : APINULLGuid;
    // Without this test the null guid would look the same as the value used below for a name that
    // is no guid.
    if (isGuid && guid == APINULLGuid)
        id.Fail("the null identifier names no element");
    // Covers both forms: a short name is looked up among those already bound, a guid among the
    // elements. Hotlink nodes are not searched here; their reader does that itself.
    if (project.shortIds.count(name) != 0 || project.Elements().Contains(guid))
        id.Fail("\"" + name + "\" is used twice");
    if (isGuid)
        return guid;
    if (name.empty())
        id.Fail("an id cannot be empty");
    *shortName = name;
    return project.NewElementGuid();
}

} // namespace ProjectFile
