// Attributes that elements and other attributes name in the project file.

#include "ElementCodecs.hpp"

namespace ProjectFile {

// An attribute of another table by its name, or null for none.
API_AttributeIndex ReadAttributeReference(const Node& node, const Model::Attributes& attributes,
                                          API_AttrTypeID type) {
    // Null is tested first because it stands for no attribute, index 0; a name that IndexOf can't
    // find also gives 0 there, but that is an error.
    if (node.value.IsNull())
        return 0;
    API_AttributeIndex index = attributes.IndexOf(type, node.UniText());
    if (index == 0)
        node.Fail("no " + Model::AttributeTypeName(type) + " \"" + node.Text() + "\"");
    return index;
}

// Writes the name rather than the index. An index with no attribute behind it becomes null, which
// ReadAttributeReference turns into 0.
void WriteAttributeReference(Writer& writer, const Model::Attributes& attributes, API_AttrTypeID type,
                             API_AttributeIndex index) {
    const Model::StoredAttribute* target = attributes.Find(type, index);
    if (target == nullptr)
        writer.Null();
    else
        Text(writer, target->name);
}

// Changes the three fields together or not at all: with neither key, structure, material and
// composite keep the values the caller passed in.
void ReadStructure(ObjectReader& members, const Model::Project& project,
                   API_ModelElemStructureType& structure, API_AttributeIndex& buildingMaterial,
                   API_AttributeIndex& composite) {
    const Model::Attributes& attributes = project.undoable.attributes;
    auto material = members.Optional("material");
    auto compositeNode = members.Optional("composite");
    if (material && compositeNode)
        compositeNode->Fail("an element has a building material or a composite, not both");
    if (material) {
        structure = API_BasicStructure;
        buildingMaterial = ReadAttributeReference(*material, attributes, API_BuildingMaterialID);
        // The index of the kind not in use is cleared, so at most one of the two is non-zero after
        // a key was read.
        composite = 0;
    } else if (compositeNode) {
        structure = API_CompositeStructure;
        composite = ReadAttributeReference(*compositeNode, attributes, API_CompWallID);
        buildingMaterial = 0;
    }
}

// A composite is written without comparing it with a default; a basic structure only when its
// material differs from defaultMaterial; with another structure type neither key appears.
void WriteStructure(Writer& writer, const Model::Project& project, API_ModelElemStructureType structure,
                    API_AttributeIndex buildingMaterial, API_AttributeIndex composite,
                    API_AttributeIndex defaultMaterial) {
    const Model::Attributes& attributes = project.undoable.attributes;
    if (structure == API_CompositeStructure) {
        Key(writer, "composite");
        WriteAttributeReference(writer, attributes, API_CompWallID, composite);
    } else if (structure == API_BasicStructure && buildingMaterial != defaultMaterial) {
        Key(writer, "material");
        WriteAttributeReference(writer, attributes, API_BuildingMaterialID, buildingMaterial);
    }
}

} // namespace ProjectFile
