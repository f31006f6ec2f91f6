#include "Data/AcceptedRanges.hpp"
#include "Data/PlanTemplateParser.hpp"
#include "Data/ReaderSupport.hpp"

#include "Core/LoggableText.hpp"

using namespace ReaderSupport;

namespace {

// Looks without storing or logging, so a caller can check several names before it writes anything.
// It also makes a later value[name] valid, since RapidJSON's lookup of a missing name would trip
// its assert, which throws here.
bool IsRequiredString(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    return value != nullptr && value->IsString();
}

} // namespace

bool PlanTemplateParser::ParsePlanTemplate(const GS::UniString& text, PlanTemplate& plan,
                                           GS::UniString& error) {
    JsonTextDocument json;
    JsonParseError parseError;
    if (!json.Parse(text, parseError)) {
        error = GS::UniString::Printf("JSON parse error: %T at offset %u", parseError.message.ToPrintf(),
                                      parseError.offset);
        return false;
    }
    const rapidjson::Document& doc = json.Root();
    if (!doc.IsObject()) {
        error = "Root JSON element is not an object";
        return false;
    }
    const rapidjson::Value* body = Member(doc, "planTemplate");
    if (body == nullptr) {
        error = "Missing required field 'planTemplate' at root level";
        return false;
    }
    if (!body->IsObject()) {
        error = "Field 'planTemplate' must be an object";
        return false;
    }
    static const char* const identity[][3] = {
        {"type", "Missing required field 'type' in planTemplate", "Field 'type' must be a string"},
        {"planType", "Missing required field 'planType' in planTemplate",
         "Field 'planType' must be a string"},
        {"id", "Missing required field 'id' in planTemplate", "Field 'id' must be a string"},
    };
    for (const auto& field : identity) {
        const rapidjson::Value* value = Member(*body, field[0]);
        if (value == nullptr || !value->IsString()) {
            error = value == nullptr ? field[1] : field[2];
            return false;
        }
    }
    if (!ParsePlanTemplateBody(*body, plan)) {
        error = "Failed to parse planTemplate structure";
        return false;
    }
    return AcceptedRanges::CheckPlan(plan, error);
}

// Only the three identity strings decide the result. A plan holding nothing else is accepted, with
// empty lists and default fields. The strings are checked here too because this reader can be
// called directly, without the text reader before it.
bool PlanTemplateParser::ParsePlanTemplateBody(const rapidjson::Value& value, PlanTemplate& plan) {
    if (!value.IsObject() || !IsRequiredString(value, "type") || !IsRequiredString(value, "planType") ||
        !IsRequiredString(value, "id"))
        return false;
    plan.type = JsonText::ToUniString(value["type"]);
    plan.planType = JsonText::ToUniString(value["planType"]);
    plan.id = JsonText::ToUniString(value["id"]);

    // The result is ignored: a plan without a readable outline is still a plan, unlike a
    // container, which is refused without one.
    if (const rapidjson::Value* bounds = Member(value, "bounds"))
        ParsePolygon(*bounds, plan.bounds);
    AppendEach(ArrayMember(value, "subContainers"), plan.subContainers, ParsePlanContainer);
    AppendEach(ArrayMember(value, "transitions"), plan.transitions, ParseTransition);
    // AppendStrings takes a reference, so the null pointer of an absent list must be caught here;
    // AppendEach is given the pointer itself.
    if (const rapidjson::Value* tags = ArrayMember(value, "tags"))
        AppendStrings(*tags, plan.tags);
    if (const rapidjson::Value* wallGuides = Member(value, "wallGuides"))
        ParseWallGuides(*wallGuides, plan.wallGuides);
    // A wall needs only its type. Polygon and mesh are read independently, so a wall may carry
    // both, one or neither.
    AppendEach(ArrayMember(value, "walls"), plan.walls, [](const rapidjson::Value& item, WallTemplate& wall) {
        if (!item.IsObject() || !GetStringField(item, "type", wall.type, true))
            return false;
        if (const rapidjson::Value* polygon = Member(item, "polygon"))
            ParseMultiPolygon(*polygon, wall.polygon);
        if (const rapidjson::Value* mesh = Member(item, "mesh"))
            ParseMesh(*mesh, wall.mesh);
        return true;
    });
    AppendEach(ArrayMember(value, "spaceTypes"), plan.spaceTypes, ParseSpaceType);
    // The checks stop at the first failure, so a refused item can leave a partly filled record:
    // with no "displayName", id and color are already set.
    AppendEach(ArrayMember(value, "programs"), plan.programs,
               [](const rapidjson::Value& item, Program& program) {
                   return item.IsObject() && GetStringField(item, "id", program.id, true) &&
                          GetStringField(item, "color", program.color, true) &&
                          GetStringField(item, "displayName", program.displayName, true);
               });
    AppendEach(ArrayMember(value, "dividers"), plan.dividers,
               [](const rapidjson::Value& item, Divider& divider) {
                   if (!item.IsObject() || !GetStringField(item, "type", divider.type, true) ||
                       !GetStringField(item, "id", divider.id, true) ||
                       !GetStringField(item, "scope", divider.scope, true))
                       return false;
                   if (const rapidjson::Value* segment = Member(item, "segment"))
                       ParseLineSegment(*segment, divider.segment);
                   // A missing or non-integer index leaves -1, which is no list position, whereas
                   // 0 would be one.
                   GetIntField(item, "edgeIndex", divider.edgeIndex, false);
                   return true;
               });
    // The kind can be tested only after the reader has run, as it comes from "objectType" or, when
    // that is absent, from the default "furniture". ParseFurnitureObject does not filter by this
    // kind itself, so its direct callers must do so if they need it.
    AppendEach(ArrayMember(value, "planObjects"), plan.planObjects,
               [](const rapidjson::Value& item, FurnitureObject& object) {
                   return ParseFurnitureObject(item, object) && IsFurniture(object.objectType);
               });
    AppendEach(ArrayMember(value, "planObjectTemplates"), plan.planObjectTemplates,
               [](const rapidjson::Value& item, FurnitureTemplate& furnitureTemplate) {
                   return ParseFurnitureTemplate(item, furnitureTemplate) &&
                          IsFurniture(furnitureTemplate.objectType);
               });
    GetStringField(value, "ownerId", plan.ownerId, false);
    GetStringField(value, "hash", plan.hash, false);
    return true;
}

// Type, contained plan type, id and bounds are required. The record is filled as the checks
// proceed, so after false its contents are not to be used.
bool PlanTemplateParser::ParsePlanContainer(const rapidjson::Value& value, PlanContainer& container) {
    if (!value.IsObject() || !GetStringField(value, "type", container.type, true) ||
        !GetStringField(value, "containedPlanType", container.containedPlanType, true) ||
        !GetStringField(value, "id", container.id, true))
        return false;
    const rapidjson::Value* bounds = Member(value, "bounds");
    if (bounds == nullptr || !ParsePolygon(*bounds, container.bounds))
        return false;
    AppendEach(ArrayMember(value, "boundsWallGuideSegments"), container.boundsWallGuideSegments,
               ParseBoundsWallGuideSegment);
    // Without this member the container keeps the identity matrix, meaning no rotation and no
    // offset.
    if (const rapidjson::Value* transform = Member(value, "transform"))
        ParseTransform(*transform, container.transform);
    if (const rapidjson::Value* tagIds = ArrayMember(value, "tagIds"))
        AppendStrings(*tagIds, container.tagIds);
    if (const rapidjson::Value* referencePoint = Member(value, "referencePoint"))
        ParsePoint3D(*referencePoint, container.referencePoint);
    GetStringField(value, "spaceTypeId", container.spaceTypeId, false);
    return true;
}

// A space type must have an id, a color and a display name; the class may be absent and then stays
// empty.
bool PlanTemplateParser::ParseSpaceType(const rapidjson::Value& value, SpaceType& spaceType) {
    if (!value.IsObject() || !GetStringField(value, "id", spaceType.id, true))
        return false;
    GetStringField(value, "class", spaceType.className, false);
    if (!GetStringField(value, "color", spaceType.color, true) ||
        !GetStringField(value, "displayName", spaceType.displayName, true))
        return false;
    // Each flag is false unless the page sends a boolean. A value of another kind, such as the
    // string "true", also leaves it false and does not reject the space type.
    GetBoolField(value, "slabCut", spaceType.slabCut, false);
    GetBoolField(value, "gfaExclude", spaceType.gfaExclude, false);
    GetBoolField(value, "giaExclude", spaceType.giaExclude, false);
    GetBoolField(value, "niaExclude", spaceType.niaExclude, false);
    GetBoolField(value, "ufaExclude", spaceType.ufaExclude, false);
    GetBoolField(value, "needsDaylight", spaceType.needsDaylight, false);
    GetBoolField(value, "verticalTransportation", spaceType.verticalTransportation, false);
    return true;
}

// Id, type, location and direction are required. The location is needed even when a center matrix
// follows, since it is the fallback point if that matrix cannot be read.
bool PlanTemplateParser::ParseTransition(const rapidjson::Value& value, Transition& transition) {
    if (!value.IsObject() || !GetStringField(value, "id", transition.id, true) ||
        !GetStringField(value, "type", transition.type, true))
        return false;
    const rapidjson::Value* location = Member(value, "location");
    if (location == nullptr || !ParsePoint3D(*location, transition.location))
        return false;
    const rapidjson::Value* direction = Member(value, "direction");
    if (direction == nullptr || !ParsePoint3D(*direction, transition.direction))
        return false;
    GetBoolField(value, "isFlipped", transition.isFlipped, false);
    GetStringField(value, "definitionId", transition.definitionId, false);
    GetNumberField(value, "scale", transition.scale, false);
    GetStringField(value, "unitId", transition.unitId, false);
    GetStringField(value, "storyId", transition.storyId, false);
    // Absent transforms are no failure: the transition is accepted with identity matrices and both
    // flags false.
    const rapidjson::Value* transforms = ObjectMember(value, "transforms");
    if (transforms == nullptr)
        return true;
    // Set before any matrix is read, so it tells only that the object was there. An empty
    // "transforms" object gives hasTransforms true and hasCenter false.
    transition.hasTransforms = true;
    if (const rapidjson::Value* frontSide = Member(*transforms, "frontSide"))
        ParseTransform(*frontSide, transition.frontSide);
    if (const rapidjson::Value* backSide = Member(*transforms, "backSide"))
        ParseTransform(*backSide, transition.backSide);
    // The flag takes the reader's result, so a center that is present but unreadable counts as
    // none. The two sides have no such flag and their results are dropped.
    if (const rapidjson::Value* center = Member(*transforms, "center"))
        transition.hasCenter = ParseTransform(*center, transition.center);
    return true;
}

bool PlanTemplateParser::ParseFurnitureObject(const rapidjson::Value& value, FurnitureObject& object) {
    if (!value.IsObject() || !GetStringField(value, "id", object.id, true) ||
        !GetStringField(value, "type", object.type, true))
        return false;
    static const GS::UniString planObject(u"plan_object");
    static const GS::UniString planObjectInstance(u"plan_object_instance");
    if (object.type != planObject && object.type != planObjectInstance)
        return false;
    const rapidjson::Value* location = Member(value, "location");
    if (location == nullptr || !ParsePoint3D(*location, object.location))
        return false;
    const rapidjson::Value* direction = Member(value, "direction");
    if (direction == nullptr || !ParsePoint3D(*direction, object.direction))
        return false;
    GetBoolField(value, "isFlipped", object.isFlipped, false);
    GetStringField(value, "objectType", object.objectType, false);
    GetStringField(value, "planObjectTemplateId", object.planObjectTemplateId, false);
    GetStringField(value, "storyId", object.storyId, false);
    GetStringField(value, "unitId", object.unitId, false);
    Debug(ParserTag(), [&] {
        return GS::UniString::Printf("Parsed furniture object: id=%T, storyId=%T, location=(%f, %f, %f)",
                                     LoggableText(object.id).ToPrintf(),
                                     LoggableText(object.storyId).ToPrintf(), object.location.x,
                                     object.location.y, object.location.z);
    });
    return true;
}

// Only id and name are required. Missing bounds or shapes leave a template that is accepted with
// empty geometry.
bool PlanTemplateParser::ParseFurnitureTemplate(const rapidjson::Value& value,
                                                FurnitureTemplate& furnitureTemplate) {
    if (!value.IsObject() || !GetStringField(value, "id", furnitureTemplate.id, true) ||
        !GetStringField(value, "name", furnitureTemplate.name, true))
        return false;
    GetStringField(value, "objectType", furnitureTemplate.objectType, false);
    GetStringField(value, "visibility", furnitureTemplate.visibility, false);
    if (const rapidjson::Value* tags = ArrayMember(value, "tags"))
        AppendStrings(*tags, furnitureTemplate.tags);
    if (const rapidjson::Value* bounds = Member(value, "bounds"))
        ParsePolygon(*bounds, furnitureTemplate.bounds);
    // A shape must name its type even though the record has a default for it. One without readable
    // points is still taken, with an empty list.
    AppendEach(ArrayMember(value, "shape2d"), furnitureTemplate.shape2d,
               [](const rapidjson::Value& item, FurnitureShape& shape) {
                   if (!item.IsObject() || !GetStringField(item, "type", shape.type, true))
                       return false;
                   if (const rapidjson::Value* points = ArrayMember(item, "points")) {
                       for (const auto& pointValue : points->GetArray()) {
                           // Declared inside the loop so that each point starts from zeros. An
                           // unreadable point is skipped and the rest move up: if the second of
                           // three fails, the shape holds two points, the first and the third.
                           TavroPoint3D point;
                           if (ParsePoint3D(pointValue, point))
                               shape.points.Push(point);
                       }
                   }
                   return true;
               });
    return true;
}
