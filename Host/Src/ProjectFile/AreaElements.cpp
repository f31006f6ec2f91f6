// Zones and slabs in the project file.

#include "ElementCodecs.hpp"

#include "Model/ZoneCompletion.hpp"

namespace ProjectFile {

namespace {

// {"type":"zone","name":"Living","outline":[[0,0],[4,0],[4,5]],"holes":[]}: a zone drawn by its
// outline (the "rooms" section fixes what the room detection answers for automatic zones).
void ReadZone(ObjectReader& members, ReadContext& context, Model::StoredElement& element) {
    API_ZoneType& zone = element.record.zone;
    if (auto name = members.Optional("name"))
        SetRecordText(zone.roomName, API_UniLongNameLen, name->UniText());
    zone.manual = true;
    SetPolygon(element, ReadArea(members), true);
    Model::CompleteZone(context.project, element);
}

void WriteZone(Writer& writer, const Model::Project&, const Model::StoredElement& element) {
    Key(writer, "name");
    Text(writer, RecordText(element.record.zone.roomName, API_UniLongNameLen));
    WriteArea(writer, element);
}

// {"type":"slab","outline":[...],"holes":[...],"thickness":0.25}
void ReadSlab(ObjectReader& members, ReadContext&, Model::StoredElement& element) {
    SetPolygon(element, ReadArea(members), true);
    if (auto thickness = members.Optional("thickness")) {
        element.record.slab.thickness = thickness->Number();
        if (!(element.record.slab.thickness > 0.0))
            thickness->Fail("a slab's thickness must be positive");
    }
}

void WriteSlab(Writer& writer, const Model::Project&, const Model::StoredElement& element) {
    WriteArea(writer, element);
    Key(writer, "thickness");
    Number(writer, element.record.slab.thickness);
}

const bool registered = RegisterElementCodec({API_ZoneID, ReadZone, WriteZone}) &&
                        RegisterElementCodec({API_SlabID, ReadSlab, WriteSlab});

} // namespace

} // namespace ProjectFile
