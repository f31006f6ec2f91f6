#pragma once

#include "Model/RecordText.hpp"
#include "Sections.hpp"

#include <functional>
#include <string>
#include <vector>

// How each element type is read from and written to the "elements" section. The section reads
// what every element has (type, id, story, properties) and leaves the rest to the type's codec;
// each type registers its codec from its own file.
namespace ProjectFile {

struct ElementCodec {
    API_ElemTypeID type = API_ZombieElemID;
    // Reads the type's own members into the element, which starts from the host's defaults on
    // its story. The element is checked by the host's rules afterwards.
    std::function<void(ObjectReader& members, ReadContext& context, Model::StoredElement& element)> read;
    // Writes the type's own members.
    std::function<void(Writer& writer, const Model::Project& project, const Model::StoredElement& element)>
        write;
};

// Returns true, for a static initialiser (see Sections.hpp).
bool RegisterElementCodec(ElementCodec codec);
const ElementCodec* FindElementCodec(API_ElemTypeID type);

// Helpers of the type codecs.

// "outline" and "holes": the contours of an area.
std::vector<std::vector<API_Coord>> ReadArea(ObjectReader& members);
void WriteArea(Writer& writer, const Model::StoredElement& element);
// An attribute by its name in the file, null for none (index 0); the writer writes null for none.
API_AttributeIndex ReadAttributeReference(const Node& node, const Model::Attributes& attributes,
                                          API_AttrTypeID type);
void WriteAttributeReference(Writer& writer, const Model::Attributes& attributes, API_AttrTypeID type,
                             API_AttributeIndex index);
// A wall's or slab's "material" (a building material) or "composite"; left out, the defaults'
// stays. The writer leaves out a building material equal to the defaults'.
void ReadStructure(ObjectReader& members, const Model::Project& project,
                   API_ModelElemStructureType& structure, API_AttributeIndex& buildingMaterial,
                   API_AttributeIndex& composite);
void WriteStructure(Writer& writer, const Model::Project& project, API_ModelElemStructureType structure,
                    API_AttributeIndex buildingMaterial, API_AttributeIndex composite,
                    API_AttributeIndex defaultMaterial);
// Parameters of a part: {"A": 1.2, "label": "oak", "on": true, "width": {"type": "length", "value": 0.9}};
// the writer writes the "parameters" member.
std::vector<API_AddParType> ReadParameters(const Node& node);
void WriteParameters(Writer& writer, const std::vector<API_AddParType>& parameters);

} // namespace ProjectFile
