// The furniture instance and template readers: they must come back without throwing, with an
// error text exactly when they fail, keeping only furniture and the first template of an id.

#include "Data/PlanTemplateParser.hpp"

#include "ReaderFuzzSupport.hpp"

#include "HashTable.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReaderFuzz::ResetHost();
    const GS::UniString text = ReaderFuzz::Text(data, size);
    const GS::UniString furniture(u"furniture");

    GS::Array<FurnitureObject> objects;
    GS::UniString error;
    ReaderFuzz::Check(PlanTemplateParser::ParseFurnitureInstances(text, objects, error) == error.IsEmpty());
    for (const FurnitureObject& object : objects)
        ReaderFuzz::Check(object.objectType == furniture);

    GS::Array<FurnitureTemplate> templates;
    GS::UniString templatesError;
    ReaderFuzz::Check(PlanTemplateParser::ParseFurnitureTemplates(text, templates, templatesError) ==
                      templatesError.IsEmpty());
    GS::HashTable<GS::UniString, bool> ids;
    for (const FurnitureTemplate& furnitureTemplate : templates) {
        ReaderFuzz::Check(furnitureTemplate.objectType == furniture);
        ReaderFuzz::Check(ids.Add(furnitureTemplate.id, true));
    }
    return 0;
}
