#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "ElementDefaults.hpp"
#include "ElementRules.hpp"
#include "ElementTypeNames.hpp"
#include "Journal.hpp"
#include "Memory/MemoryLedger.hpp"
#include "Project.hpp"
#include "RecordCheck.hpp"
#include "ZoneCompletion.hpp"

#include <cmath>
#include <cstring>

namespace {

// The memo parts an element of the type keeps from what it is created with.
UInt64 KeptMemoParts(API_ElemTypeID type) {
    // Create and Change both filter the incoming memo through this mask, so a part outside it is
    // dropped without an error: parameters sent with a slab are not stored, for example.
    switch (type) {
    case API_SlabID:
    case API_MeshID:
    case API_PolyLineID:
    case API_ZoneID:
        return APIMemoMask_Polygon | APIMemoMask_ElemInfoString;
    case API_LabelID:
        return APIMemoMask_TextContent | APIMemoMask_Paragraph | APIMemoMask_ElemInfoString;
    case API_ObjectID:
    case API_DoorID:
        return APIMemoMask_AddPars | APIMemoMask_ElemInfoString;
    case API_MorphID:
        return APIMemoMask_MorphBody | APIMemoMask_ElemInfoString;
    default:
        return APIMemoMask_ElemInfoString;
    }
}

// The elements and what cannot stand without them (doors of a wall, labels of an element, and
// so on down): one scan of the model a level.
std::unordered_set<API_Guid> WithDependents(const Model::Project& project, const GS::Array<API_Guid>& guids) {
    std::unordered_set<API_Guid> all(guids.begin(), guids.end());
    // Repeats until a whole scan adds nothing. Deleting a wall brings in its door, then a label of
    // that door, in the same scan or the next depending on the order of the ids.
    for (bool grown = true; grown;) {
        grown = false;
        for (const API_Guid& id : project.Elements().Ids()) {
            const Model::StoredElement* e = project.Elements().Find(id);
            bool dependent = (e->Type() == API_DoorID && all.count(e->record.door.owner) > 0) ||
                             (e->Type() == API_LabelID && all.count(e->record.label.parent) > 0);
            // Only a first insertion counts as growth; counting elements already in the set would
            // keep the loop running forever.
            if (dependent && all.insert(id).second)
                grown = true;
        }
    }
    return all;
}

// An element that is not there: the null identifier is no element's (BADID); any other was
// deleted or never existed (DELETED).
GSErrCode Missing(const API_Guid& guid) {
    return guid == APINULLGuid ? APIERR_BADID : APIERR_DELETED;
}

} // namespace

GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo) {
    if (element == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err =
            HostCalls::Enter("ACAPI_Element_GetDefaults", Model::TypeName(element->header.type.typeID)))
        return err;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Element_GetDefaults", element))
        return err;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Element_GetDefaults", memo))
        return err;
    const Model::Project& project = Model::TheProject();
    API_ElemType type = element->header.type;
    if (!Model::IsKnownType(type.typeID))
        return Model::Journal::Refuse("ACAPI_Element_GetDefaults", APIERR_BADELEMENTTYPE,
                                      "no defaults for this type");
    API_Element defaults = Model::DefaultRecord(project, type);
    // A door or object whose record names a library part gets that part's size.
    if (type.typeID == API_DoorID && project.library.HasIndex(element->door.openingBase.libInd)) {
        const Model::LibraryPart& part = project.library.At(element->door.openingBase.libInd);
        defaults.door.openingBase.libInd = element->door.openingBase.libInd;
        defaults.door.openingBase.width = part.Width();
        defaults.door.openingBase.height = part.Height();
    } else if (type.typeID == API_ObjectID) {
        // An object of the part its record names, else of the first placeable object part.
        defaults.object.libInd = project.library.HasIndex(element->object.libInd)
                                     ? element->object.libInd
                                     : project.library.FirstPlaceable(APILib_ObjectID);
    }
    *element = defaults;
    if (memo != nullptr) {
        Model::MemoData data = Model::DefaultMemo(type);
        if (type.typeID == API_ObjectID && project.library.HasIndex(defaults.object.libInd))
            data.params = project.library.At(defaults.object.libInd).parameters;
        *memo = API_ElementMemo();
        return Model::WriteMemo(data, APIMemoMask_All, memo);
    }
    return NoError;
}

GSErrCode ACAPI_Element_Get(API_Element* element, UInt32) {
    if (element == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_Get", Model::GuidText(element->header.guid)))
        return err;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Element_Get", element))
        return err;
    const Model::StoredElement* stored = Model::TheProject().Elements().Find(element->header.guid);
    if (stored == nullptr)
        return Missing(element->header.guid);
    *element = stored->record;
    return NoError;
}

GSErrCode ACAPI_Element_GetHeader(API_Elem_Head* elementHead, UInt32) {
    if (elementHead == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_GetHeader", Model::GuidText(elementHead->guid)))
        return err;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Element_GetHeader", elementHead))
        return err;
    const Model::StoredElement* element = Model::TheProject().Elements().Find(elementHead->guid);
    if (element == nullptr)
        return APIERR_BADID;
    *elementHead = element->Head();
    return NoError;
}

GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo, UInt64 mask) {
    if (memo == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_GetMemo", Model::GuidText(guid)))
        return err;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Element_GetMemo", memo))
        return err;
    const Model::StoredElement* stored = Model::TheProject().Elements().Find(guid);
    if (stored == nullptr)
        return Missing(guid);
    *memo = API_ElementMemo();
    return Model::WriteMemo(stored->memo, mask, memo);
}

GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo) {
    if (element == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err =
            HostCalls::Enter("ACAPI_Element_Create", Model::TypeName(element->header.type.typeID)))
        return err;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Element_Create", element))
        return err;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Element_Create", memo))
        return err;
    if (GSErrCode err = Model::Journal::RequireUndoScope("ACAPI_Element_Create"))
        return err;
    Model::Project& project = Model::TheProject();
    std::string why;
    if (GSErrCode err = Model::CheckElement(project, *element, memo, &why))
        return Model::Journal::Refuse("ACAPI_Element_Create", err, why);

    Model::StoredElement stored;
    stored.record = *element;
    if (memo != nullptr)
        stored.memo = Model::ReadMemo(*memo, KeptMemoParts(element->header.type.typeID));
    if (Model::HasPolygon(element->header.type.typeID) && !stored.memo.hasPolygon)
        stored.memo.SetContours({}, false);
    if (element->header.type.typeID == API_ZoneID)
        if (GSErrCode err = Model::CompleteZone(project, stored))
            return err;
    if (element->header.type.typeID == API_DoorID)
        stored.record.header.floorInd = project.Elements().Find(element->door.owner)->Head().floorInd;
    stored.record.header.guid = project.NewElementGuid();
    project.Elements().Add(stored);
    *element = stored.record;
    return NoError;
}

GSErrCode ACAPI_Element_Change(API_Element* element, const API_Element* mask, const API_ElementMemo* memo,
                               UInt64 memoMask, bool) {
    if (element == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_Change", Model::GuidText(element->header.guid)))
        return err;
    for (const void* record : {static_cast<const void*>(element), static_cast<const void*>(mask)})
        if (GSErrCode err = Model::RequireCleared("ACAPI_Element_Change", record, sizeof(API_Element)))
            return err;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Element_Change", memo))
        return err;
    if (GSErrCode err = Model::Journal::RequireUndoScope("ACAPI_Element_Change"))
        return err;
    Model::Project& project = Model::TheProject();
    Model::StoredElement* stored = project.Elements().Find(element->header.guid);
    if (stored == nullptr)
        return APIERR_BADID;
    Model::StoredElement changed = *stored;
    if (mask != nullptr) {
        auto* target = reinterpret_cast<unsigned char*>(&changed.record);
        const auto* source = reinterpret_cast<const unsigned char*>(element);
        const auto* marks = reinterpret_cast<const unsigned char*>(mask);
        for (std::size_t i = 0; i < sizeof(API_Element); ++i)
            if (marks[i] != 0)
                target[i] = source[i];
        changed.record.header.type = stored->Head().type;
        changed.record.header.guid = stored->Guid();
    }
    if (memo != nullptr)
        Model::MergeMemo(changed.memo, *memo, memoMask & KeptMemoParts(stored->Type()));
    API_ElementMemo current = Model::ZeroedRecord<API_ElementMemo>();
    bool checkMemo = Model::HasPolygon(stored->Type());
    if (checkMemo && Model::WriteMemo(changed.memo, APIMemoMask_Polygon, &current) != NoError)
        return APIERR_MEMFULL;
    std::string why;
    GSErrCode err = Model::CheckElement(project, changed.record, checkMemo ? &current : nullptr, &why);
    ACAPI_DisposeElemMemoHdls(&current);
    if (err != NoError)
        return Model::Journal::Refuse("ACAPI_Element_Change", err, why);
    if (stored->Type() == API_ZoneID)
        if (GSErrCode zoneErr = Model::CompleteZone(project, changed))
            return zoneErr;
    *stored = changed;
    *element = changed.record;
    return NoError;
}

GSErrCode ACAPI_Element_Delete(const GS::Array<API_Guid>& elemGuids) {
    // Only a single guid gives a key; an empty or longer list enters with an empty one.
    std::string key = elemGuids.GetSize() == 1 ? Model::GuidText(elemGuids[0]) : std::string();
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_Delete", key))
        return err;
    if (GSErrCode err = Model::Journal::RequireUndoScope("ACAPI_Element_Delete"))
        return err;
    Model::Project& project = Model::TheProject();
    // All guids are checked before the first removal, so a list with one unknown element deletes
    // none of the others.
    for (const API_Guid& guid : elemGuids)
        if (!project.Elements().Contains(guid))
            return Model::Journal::Refuse("ACAPI_Element_Delete", APIERR_BADID,
                                          "element " + Model::GuidText(guid) + " does not exist");
    project.RemoveElements(WithDependents(project, elemGuids));
    return NoError;
}

GSErrCode ACAPI_Element_GetElemList(const API_ElemType& type, GS::Array<API_Guid>* elemList,
                                    API_ElemFilterFlags, const API_Guid&) {
    if (elemList == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Element_GetElemList", Model::TypeName(type.typeID)))
        return err;
    // Cleared after Enter has let the call pass; a refused call leaves the caller's old list in
    // place.
    elemList->Clear();
    const Model::ElementStore& elements = Model::TheProject().Elements();
    for (const API_Guid& guid : elements.Ids()) {
        const API_ElemType& t = elements.Find(guid)->Head().type;
        // API_ZombieElemID selects elements of all types, and variation 0 matches any variation of
        // the type. With another variation both numbers must agree.
        if (type.typeID == API_ZombieElemID ||
            (t.typeID == type.typeID && (type.variationID == 0 || t.variationID == type.variationID)))
            elemList->Push(guid);
    }
    return NoError;
}

// Accepts null and an already emptied handle as nothing to do, which lets the memo disposal call
// it unconditionally.
GSErrCode ACAPI_DisposeParagraphsHdl(API_ParagraphType*** paragraphs) {
    if (paragraphs == nullptr || *paragraphs == nullptr)
        return NoError;
    // The handle stores no count, so it is derived from the size in bytes: a handle of three times
    // the record size holds three paragraphs.
    Int32 count = BMGetHandleSize(reinterpret_cast<GSHandle>(*paragraphs)) /
                  static_cast<Int32>(sizeof(API_ParagraphType));
    // The runs are separate blocks reachable only through the handle, so they must be freed before
    // it.
    for (Int32 i = 0; i < count; ++i) {
        GSPtr run = (**paragraphs)[i].run;
        if (run != nullptr)
            BMKillPtr(&run);
    }
    GSHandle handle = reinterpret_cast<GSHandle>(*paragraphs);
    BMKillHandle(&handle);
    *paragraphs = nullptr;
    return NoError;
}

GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo) {
    if (memo == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = Model::RequireCleared("ACAPI_DisposeElemMemoHdls", memo))
        return err;
    auto kill = [](auto*& handle) {
        if (handle == nullptr)
            return;
        GSHandle h = reinterpret_cast<GSHandle>(handle);
        BMKillHandle(&h);
        handle = nullptr;
    };
    kill(memo->coords);
    kill(memo->pends);
    kill(memo->parcs);
    kill(memo->vertexIDs);
    kill(memo->edgeIDs);
    kill(memo->contourIDs);
    kill(memo->params);
    ACAPI_DisposeParagraphsHdl(&memo->paragraphs);
    delete memo->textContent; // a text the host handed out leaves the ledger in its destructor
    delete memo->elemInfoString;
    if (memo->morphBody != nullptr) {
        HostMemory::TakeBack("mesh body", memo->morphBody);
        delete memo->morphBody;
    }
    *memo = API_ElementMemo();
    return NoError;
}
