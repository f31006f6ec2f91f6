#include "Builders/FurnitureBuilder.hpp"

#include "Builders/BuilderUtils.hpp"

#include "Builders/FurnitureLibraryManager.hpp"
#include "Builders/LayerManager.hpp"
#include "Core/HostRecords.hpp"
#include "Core/LoggableText.hpp"
#include "Core/Logger.hpp"

#include <cmath>
#include <cstring>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("FurnitureBuilder");

constexpr double kPi = 3.14159265358979323846;

const FurnitureTemplate* FindTemplate(const GS::Array<FurnitureTemplate>& templates,
                                      const GS::UniString& id) {
    for (const FurnitureTemplate& furnitureTemplate : templates)
        if (furnitureTemplate.id == id)
            return &furnitureTemplate;
    return nullptr;
}

// The template's part, else the fallback part; 0 when neither is available.
Int32 LibraryIndexFor(const FurnitureTemplate& furnitureTemplate) {
    const Int32 index = FurnitureLibraryManager::GetLibraryIndexForTemplate(furnitureTemplate);
    if (index > 0)
        return index;
    Logger::Warning(kTag, GS::UniString::Printf("Per-template library part failed for '%T', using fallback",
                                                LoggableText(furnitureTemplate.name).ToPrintf()));
    const Int32 fallback = FurnitureLibraryManager::GetFallbackLibraryIndex();
    if (fallback > 0)
        return fallback;
    Logger::Warning(kTag, "Failed to load any furniture library part");
    return 0;
}

// The direction's angle, turned by half a turn when flipped, in [-pi, pi].
double ObjectAngle(const FurnitureObject& object) {
    // A direction of (0, 0) gives angle 0. For a flipped object pointing along (0, 1), pi/2 plus
    // pi is 3pi/2, which the first loop brings back to -pi/2.
    double angle = std::atan2(object.direction.y, object.direction.x);
    if (object.isFlipped)
        angle += kPi;
    while (angle > kPi)
        angle -= 2 * kPi;
    while (angle < -kPi)
        angle += 2 * kPi;
    return angle;
}

// The memo's element ID text: a text already there is deleted first, so the memo holds only the
// add-on's own.
void SetElementId(API_ElementMemo& memo, const GS::UniString& text) {
    delete memo.elemInfoString;
    memo.elemInfoString = new GS::UniString(text);
}

// Deletes the add-on's element ID text and takes it out of the memo, so that releasing the memo
// does not free it again.
void DeleteElementId(API_ElementMemo& memo) {
    delete memo.elemInfoString;
    memo.elemInfoString = nullptr;
}

} // namespace

GSErrCode FurnitureBuilder::CreateFurniture(const FurnitureObject& object,
                                            const GS::Array<FurnitureTemplate>& templates, short floor,
                                            API_Guid& objectGuid) {
    objectGuid = APINULLGuid;
    const FurnitureTemplate* furnitureTemplate = FindTemplate(templates, object.planObjectTemplateId);
    if (furnitureTemplate == nullptr) {
        Logger::Warning(kTag, GS::UniString::Printf("Template not found: %T",
                                                    LoggableText(object.planObjectTemplateId).ToPrintf()));
        return APIERR_BADPARS;
    }
    const GS::UniString& name = furnitureTemplate->name;
    if (furnitureTemplate->shape2d.IsEmpty()) {
        Logger::Warning(kTag, GS::UniString::Printf("Template '%T' has no shape2d geometry",
                                                    LoggableText(name).ToPrintf()));
        return APIERR_BADPARS;
    }
    const Int32 libraryIndex = LibraryIndexFor(*furnitureTemplate);
    if (libraryIndex <= 0)
        return APIERR_GENERAL;

    double width = 0.0, depth = 0.0;
    FurnitureLibraryManager::ComputeTemplateSize(furnitureTemplate->shape2d, width, depth);
    API_AttributeIndex layer = APIInvalidAttributeIndex;
    const bool hasLayer =
        LayerManager::GetFurnitureLayer(layer) == NoError && layer != APIInvalidAttributeIndex;

    auto element = ClearedRecord<API_Element>();
    ElementMemoGuard guard;
    API_ElementMemo& memo = guard.memo;
    element.header.type.typeID = API_ObjectID;
    GSErrCode err = ACAPI_Element_GetDefaults(&element, &memo);
    if (err != NoError)
        return err;

    API_ObjectType& record = element.object;
    record.libInd = libraryIndex;
    record.pos.x = object.location.x / 1000.0;
    record.pos.y = object.location.y / 1000.0;
    record.level = 0.0;
    record.angle = ObjectAngle(object);
    record.reflected = object.isFlipped;
    record.head.floorInd = floor;
    if (hasLayer)
        record.head.layer = layer;

    if (memo.params != nullptr) {
        SetParamByName(memo.params, "A", width / 1000.0);
        SetParamByName(memo.params, "B", depth / 1000.0);
    }
    SetElementId(memo, CutToField(name, API_UniLongNameLen));

    err = ACAPI_Element_Create(&element, &memo);
    DeleteElementId(memo);
    if (err != NoError) {
        Logger::Warning(kTag,
                        GS::UniString::Printf("Failed to create furniture '%T': error 0x%08X",
                                              LoggableText(name).ToPrintf(), static_cast<unsigned>(err)));
        return err;
    }
    objectGuid = element.header.guid;
    Logger::Debug(kTag, GS::UniString::Printf("Created furniture '%T' (%.0fx%.0f mm)",
                                              LoggableText(name).ToPrintf(), width, depth));
    return NoError;
}

GSErrCode FurnitureBuilder::SetParamByName(API_AddParType** params, const GS::UniString& name, double value) {
    if (params == nullptr)
        return APIERR_BADPARS;
    const USize count = HandleItemCount(params);
    for (USize i = 0; i < count; ++i) {
        API_AddParType& param = (*params)[i];
        const GS::UniString paramName(param.name, static_cast<USize>(strnlen(param.name, sizeof param.name)),
                                      CC_Default);
        if (paramName == name && (param.typeID == APIParT_Length || param.typeID == APIParT_RealNum)) {
            param.value.real = value;
            return NoError;
        }
    }
    return APIERR_BADNAME;
}

} // namespace Tavro::Builders
