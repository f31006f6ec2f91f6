// The furniture instance and template readers: they must come back without throwing, with an
// error text exactly when they fail. Oracle: a plain RapidJSON reading of the same text gives the
// same records: instances are the list's objects with a text "id", a "type" of "plan_object" or
// "plan_object_instance", a "location" and a "direction" of three numbers and an "objectType" of
// "furniture" (the default); templates the root array's objects with a text "id" and "name" and
// that objectType, the first of each id.

#include "Data/PlanTemplateParser.hpp"

#include "ReaderFuzzSupport.hpp"

#include <set>
#include <string>
#include <vector>

namespace {

using ReaderFuzz::Check;
using ReaderFuzz::FieldIs;
using ReaderFuzz::StringMember;

const GS::UniString kFurniture(u"furniture");

bool IsFurniture(const rapidjson::Value& item) {
    const rapidjson::Value* objectType = StringMember(item, "objectType");
    return objectType == nullptr || *objectType == "furniture";
}

const rapidjson::Value* PointMember(const rapidjson::Value& item, const char* name) {
    return ReaderFuzz::MemberOfKind(item, name, [](const rapidjson::Value& v) { return ReaderFuzz::IsPoint(v); });
}

void CheckInstances(const GS::Array<FurnitureObject>& objects, const rapidjson::Value& list) {
    std::vector<const rapidjson::Value*> items;
    for (const auto& item : list.GetArray()) {
        const rapidjson::Value* type = StringMember(item, "type");
        if (StringMember(item, "id") != nullptr && type != nullptr &&
            (*type == "plan_object" || *type == "plan_object_instance") && PointMember(item, "location") &&
            PointMember(item, "direction") && IsFurniture(item))
            items.push_back(&item);
    }
    Check(objects.GetSize() == items.size());
    for (UIndex i = 0; i < objects.GetSize(); ++i) {
        const FurnitureObject& object = objects[i];
        const rapidjson::Value& item = *items[i];
        Check(FieldIs(object.id, item, "id", {}) && FieldIs(object.type, item, "type", {}));
        Check(ReaderFuzz::SamePoint(object.location, *PointMember(item, "location")));
        Check(ReaderFuzz::SamePoint(object.direction, *PointMember(item, "direction")));
        const rapidjson::Value* flipped =
            ReaderFuzz::MemberOfKind(item, "isFlipped", [](const rapidjson::Value& v) { return v.IsBool(); });
        Check(object.isFlipped == (flipped != nullptr && flipped->GetBool()));
        Check(object.objectType == kFurniture);
        Check(FieldIs(object.planObjectTemplateId, item, "planObjectTemplateId", {}) &&
              FieldIs(object.storyId, item, "storyId", {}) && FieldIs(object.unitId, item, "unitId", {}));
    }
}

void CheckTemplates(const GS::Array<FurnitureTemplate>& templates, const rapidjson::Value& root) {
    std::vector<const rapidjson::Value*> items;
    std::set<std::string> ids;
    for (const auto& item : root.GetArray()) {
        const rapidjson::Value* id = StringMember(item, "id");
        if (id != nullptr && StringMember(item, "name") != nullptr && IsFurniture(item) &&
            ids.insert(std::string(id->GetString(), id->GetStringLength())).second)
            items.push_back(&item);
    }
    Check(templates.GetSize() == items.size());
    for (UIndex i = 0; i < templates.GetSize(); ++i) {
        const FurnitureTemplate& furnitureTemplate = templates[i];
        const rapidjson::Value& item = *items[i];
        Check(FieldIs(furnitureTemplate.id, item, "id", {}) && FieldIs(furnitureTemplate.name, item, "name", {}));
        Check(FieldIs(furnitureTemplate.visibility, item, "visibility", GS::UniString(u"public")));
        std::vector<const rapidjson::Value*> tags;
        if (const rapidjson::Value* list =
                ReaderFuzz::MemberOfKind(item, "tags", [](const rapidjson::Value& v) { return v.IsArray(); }))
            for (const auto& tag : list->GetArray())
                if (tag.IsString())
                    tags.push_back(&tag);
        Check(furnitureTemplate.tags.GetSize() == tags.size());
        for (UIndex t = 0; t < furnitureTemplate.tags.GetSize(); ++t)
            Check(ReaderFuzz::SameText(furnitureTemplate.tags[t], *tags[t]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReaderFuzz::ResetHost();
    const GS::UniString text = ReaderFuzz::Text(data, size);
    const ReaderFuzz::PlainReading plain(text);

    GS::Array<FurnitureObject> objects;
    GS::UniString error;
    const bool instancesRead = PlanTemplateParser::ParseFurnitureInstances(text, objects, error);
    Check(instancesRead == error.IsEmpty());
    if (instancesRead && !text.IsEmpty()) {
        Check(plain.List() != nullptr);
        CheckInstances(objects, *plain.List());
    }

    GS::Array<FurnitureTemplate> templates;
    GS::UniString templatesError;
    const bool templatesRead = PlanTemplateParser::ParseFurnitureTemplates(text, templates, templatesError);
    Check(templatesRead == templatesError.IsEmpty());
    if (templatesRead && !text.IsEmpty()) {
        Check(plain.Ok() && plain.Root().IsArray());
        CheckTemplates(templates, plain.Root());
    }
    return 0;
}
