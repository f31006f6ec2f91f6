// Zones and slabs in the project file.

#include "ElementCodecs.hpp"

#include "Model/ElementDefaults.hpp"
#include "Model/ElementRules.hpp"
#include "Model/ZoneCompletion.hpp"

namespace ProjectFile {

namespace {

// {"type":"zone","name":"Living","category":"Bedroom","outline":[[0,0],[4,0],[4,5]],"holes":[]}: a zone drawn
// by its outline (the "rooms" section fixes what the room detection answers for automatic zones).
void ReadZone(ObjectReader& members, ReadContext& context, Model::StoredElement& element) {
    API_ZoneType& zone = element.record.zone;
    if (auto name = members.Optional("name"))
        Model::SetRecordText(zone.roomName, API_UniLongNameLen, name->UniText());
    // An absent category leaves the record's index as it came in; a null one sets it to 0, and an
    // unknown name fails.
    if (auto category = members.Optional("category"))
        zone.catInd = ReadAttributeReference(*category, context.project.undoable.attributes, API_ZoneCatID);
    zone.manual = true;
    Model::SetPolygon(element, ReadArea(members), true);
    // Comes last so that it is handed an element whose name, category, manual flag and outline are
    // already set.
    Model::CompleteZone(context.project, element);
}

void WriteZone(Writer& writer, const Model::Project& project, const Model::StoredElement& element) {
    Key(writer, "name");
    Text(writer, Model::RecordText(element.record.zone.roomName, API_UniLongNameLen));
    // The category is left out when it equals that of the default record for this element type, so
    // a zone with the default category has no such key.
    if (element.record.zone.catInd != Model::DefaultRecord(project, element.Head().type).zone.catInd) {
        Key(writer, "category");
        WriteAttributeReference(writer, project.undoable.attributes, API_ZoneCatID,
                                element.record.zone.catInd);
    }
    WriteArea(writer, element);
}

// {"type":"slab","outline":[...],"holes":[...],"thickness":0.25,"composite":"Floor Slab"}
void ReadSlab(ObjectReader& members, ReadContext& context, Model::StoredElement& element) {
    API_SlabType& slab = element.record.slab;
    Model::SetPolygon(element, ReadArea(members), true);
    ReadStructure(members, context.project, slab.modelElemStructureType, slab.buildingMaterial,
                  slab.composite);
    if (auto thickness = members.Optional("thickness")) {
        element.record.slab.thickness = thickness->Number();
        // Written as a negated comparison so that NaN fails along with 0 and negative numbers;
        // 0.25 passes. Without the key, the thickness already in the record stays and isn't
        // checked.
        if (!(element.record.slab.thickness > 0.0))
            thickness->Fail("a slab's thickness must be positive");
    }
}

void WriteSlab(Writer& writer, const Model::Project& project, const Model::StoredElement& element) {
    const API_SlabType& slab = element.record.slab;
    WriteArea(writer, element);
    Key(writer, "thickness");
    Number(writer, slab.thickness);
    // The default record's material goes along so that WriteStructure can leave out a material
    // equal to it.
    WriteStructure(writer, project, slab.modelElemStructureType, slab.buildingMaterial, slab.composite,
                   Model::DefaultRecord(project, element.Head().type).slab.buildingMaterial);
}

// Initialising this constant registers the codecs; because of the &&, the slab codec is registered
// only if the zone codec's registration returned true.
const bool registered = RegisterElementCodec({API_ZoneID, ReadZone, WriteZone}) &&
                        RegisterElementCodec({API_SlabID, ReadSlab, WriteSlab});

} // namespace

} // namespace ProjectFile
