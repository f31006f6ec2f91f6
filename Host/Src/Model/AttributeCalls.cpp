#include "ACAPinc.h"
#include "RecordCheck.hpp"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"
#include "Project.hpp"

#include <cstring>

namespace {

// The name the caller gave: *uniStringNamePtr when set, else the 8-bit field, which must end
// within the field. False for a name without its end.
bool CallerName(const API_Attr_Head& head, GS::UniString* name) {
    if (head.uniStringNamePtr != nullptr) {
        *name = *head.uniStringNamePtr;
        return true;
    }
    // The search stays within the field. Without it, making the text from a field with no zero
    // would read on past its end.
    if (std::memchr(head.name, 0, sizeof head.name) == nullptr)
        return false;
    *name = GS::UniString(head.name, CC_Default);
    return true;
}

// The 8-bit name field: the name in the default encoding, cut to the field with its end.
void SetNarrowName(const GS::UniString& name, char (&field)[API_AttrNameLen]) {
    std::memset(field, 0, sizeof field);
    GS::UniString::CStr text = name.ToCStr(0, MaxUSize, CC_Default);
    // One byte less than the field is copied, so the last byte keeps the zero set above even when
    // the name is cut.
    std::strncpy(field, text.Get(), sizeof field - 1);
}

// The caller's record filled with the attribute; its name text pointer stays and gets the name.
void FillRecord(const Model::StoredAttribute& stored, API_Attribute* attribute) {
    // The assignment below overwrites the whole header, pointer included, so the caller's pointer
    // is saved first and put back after it.
    GS::UniString* namePtr = attribute->header.uniStringNamePtr;
    *attribute = stored.record;
    attribute->header.uniStringNamePtr = namePtr;
    SetNarrowName(stored.name, attribute->header.name);
    if (namePtr != nullptr)
        *namePtr = stored.name;
}

// The skins of an extended definition; false when the handle is not a whole number of skins.
bool ReadSkins(const API_AttributeDefExt* defs, std::vector<API_CWallComponent>* skins) {
    // Having no handle is not an error: the list is left as it was, and the caller decides what
    // that means.
    if (defs == nullptr || defs->cwall_compItems == nullptr)
        return true;
    // The number of skins comes from the handle's size alone, not from a count in the record. A
    // size of zero gives an empty list, which the check for composites refuses later.
    Int32 size = BMGetHandleSize(reinterpret_cast<GSHandle>(defs->cwall_compItems));
    if (size < 0 || size % static_cast<Int32>(sizeof(API_CWallComponent)) != 0)
        return false;
    const API_CWallComponent* first = *defs->cwall_compItems;
    skins->assign(first, first + size / static_cast<Int32>(sizeof(API_CWallComponent)));
    return true;
}

// What the host keeps of a record the caller gave: the record without its name fields.
Model::StoredAttribute FromRecord(const API_Attribute& attribute, const GS::UniString& name) {
    Model::StoredAttribute stored;
    stored.record = attribute;
    // The caller's pointer must not outlive the call, and the records are compared byte by byte,
    // so neither form of the name may stay in them. The stored name is the one that counts.
    std::memset(stored.record.header.name, 0, sizeof stored.record.header.name);
    stored.record.header.uniStringNamePtr = nullptr;
    stored.name = name;
    return stored;
}

// Why an index names no attribute: none there, or deleted.
GSErrCode Missing(API_AttrTypeID type, API_AttributeIndex index) {
    const Model::AttributeTable* table = Model::TheProject().undoable.attributes.Table(type);
    if (table == nullptr)
        return APIERR_BADPARS;
    // Indexes start at 1 and a deleted attribute keeps its place. In a table of 4 places, an empty
    // place 4 gives APIERR_DELETED, while 0 or 5 gives APIERR_BADINDEX.
    return index >= 1 && static_cast<UInt32>(index) <= table->Count() ? APIERR_DELETED : APIERR_BADINDEX;
}

std::string KeyOf(API_AttrTypeID type, API_AttributeIndex index) {
    const Model::StoredAttribute* stored = Model::TheProject().undoable.attributes.Find(type, index);
    return stored != nullptr ? Model::Utf8Text(stored->name) : std::string();
}

// The checks Create and Modify share, and the skins and totals the host fills.
GSErrCode Check(const char* call, Model::StoredAttribute& stored, API_AttributeIndex self) {
    const Model::Attributes& attributes = Model::TheProject().undoable.attributes;
    std::string why;
    if (GSErrCode err = Model::CheckAttribute(attributes, stored, &why))
        return Model::Journal::Refuse(call, err, why);
    API_AttributeIndex named = attributes.IndexOf(stored.Type(), stored.name);
    if (named != 0 && named != self)
        return Model::Journal::Refuse(call, APIERR_ATTREXIST,
                                      "a " + Model::AttributeTypeName(stored.Type()) + " named \"" +
                                          Model::Utf8Text(stored.name) + "\" exists");
    if (stored.Type() == API_CompWallID)
        Model::CompleteComposite(stored);
    return NoError;
}

} // namespace

// A failed call leaves the count as it was.
GSErrCode ACAPI_Attribute_GetNum(API_AttrTypeID typeID, UInt32& count) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_Attribute_GetNum", Model::AttributeTypeName(typeID)))
        return err;
    if (!Model::Attributes::Holds(typeID))
        return APIERR_BADPARS;
    const Model::AttributeTable* table = Model::TheProject().undoable.attributes.Table(typeID);
    // The count is written only here, past the early returns.
    count = table != nullptr ? table->Count() : 0;
    return NoError;
}

GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute) {
    if (attribute == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Attribute_Get", attribute))
        return err;
    const API_Attr_Head& head = attribute->header;
    const Model::Attributes& attributes = Model::TheProject().undoable.attributes;
    GS::UniString name;
    bool byName = head.index == 0;
    bool named = byName && CallerName(head, &name);
    std::string key = byName ? Model::Utf8Text(name) : KeyOf(head.typeID, head.index);
    if (GSErrCode err = HostCalls::Enter("ACAPI_Attribute_Get", key))
        return err;
    if (!Model::Attributes::Holds(head.typeID))
        return APIERR_BADPARS;
    if (byName && !named)
        return Model::Journal::Refuse("ACAPI_Attribute_Get", APIERR_BADPARS,
                                      "the name has no end within its field");
    API_AttributeIndex index = byName ? attributes.IndexOf(head.typeID, name) : head.index;
    const Model::StoredAttribute* stored = attributes.Find(head.typeID, index);
    if (stored == nullptr)
        return byName ? APIERR_BADNAME : Missing(head.typeID, index);
    FillRecord(*stored, attribute);
    return NoError;
}

GSErrCode ACAPI_Attribute_Create(API_Attribute* attribute, API_AttributeDefExt* defs) {
    if (attribute == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Attribute_Create", attribute))
        return err;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Attribute_Create", defs))
        return err;
    GS::UniString name;
    bool named = CallerName(attribute->header, &name);
    if (GSErrCode err = HostCalls::Enter("ACAPI_Attribute_Create", Model::Utf8Text(name)))
        return err;
    if (!named)
        return Model::Journal::Refuse("ACAPI_Attribute_Create", APIERR_BADPARS,
                                      "the name has no end within its field");
    Model::StoredAttribute stored = FromRecord(*attribute, name);
    if (!ReadSkins(defs, &stored.skins))
        return Model::Journal::Refuse("ACAPI_Attribute_Create", APIERR_BADPARS,
                                      "the skin handle is not a whole number of skins");
    if (GSErrCode err = Check("ACAPI_Attribute_Create", stored, 0))
        return err;
    API_AttributeIndex index = Model::TheProject().undoable.attributes.Add(stored);
    GS::UniString* namePtr = attribute->header.uniStringNamePtr;
    std::memcpy(static_cast<void*>(attribute), &stored.record, sizeof *attribute);
    attribute->header.index = index;
    attribute->header.uniStringNamePtr = namePtr;
    SetNarrowName(stored.name, attribute->header.name);
    return NoError;
}

GSErrCode ACAPI_Attribute_Modify(API_Attribute* attribute, API_AttributeDefExt* defs) {
    if (attribute == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Attribute_Modify", attribute))
        return err;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Attribute_Modify", defs))
        return err;
    const API_Attr_Head& head = attribute->header;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Attribute_Modify", KeyOf(head.typeID, head.index)))
        return err;
    Model::Attributes& attributes = Model::TheProject().undoable.attributes;
    Model::StoredAttribute* old = attributes.Find(head.typeID, head.index);
    if (old == nullptr)
        return Model::Journal::Refuse("ACAPI_Attribute_Modify", Missing(head.typeID, head.index),
                                      "no " + Model::AttributeTypeName(head.typeID) + " of index " +
                                          std::to_string(head.index));
    GS::UniString name;
    if (!CallerName(head, &name))
        return Model::Journal::Refuse("ACAPI_Attribute_Modify", APIERR_BADPARS,
                                      "the name has no end within its field");
    Model::StoredAttribute stored = FromRecord(*attribute, name);
    stored.skins = old->skins;
    if (defs != nullptr && defs->cwall_compItems != nullptr) {
        stored.skins.clear();
        if (!ReadSkins(defs, &stored.skins))
            return Model::Journal::Refuse("ACAPI_Attribute_Modify", APIERR_BADPARS,
                                          "the skin handle is not a whole number of skins");
    }
    stored.record.header.guid = old->record.header.guid;
    if (GSErrCode err = Check("ACAPI_Attribute_Modify", stored, head.index))
        return err;
    *old = stored;
    return NoError;
}

GSErrCode ACAPI_Attribute_GetDefExt(API_AttrTypeID typeID, API_AttributeIndex index,
                                    API_AttributeDefExt* defs) {
    if (defs == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = Model::RequireCleared("ACAPI_Attribute_GetDefExt", defs))
        return err;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Attribute_GetDefExt", KeyOf(typeID, index)))
        return err;
    const Model::StoredAttribute* stored = Model::TheProject().undoable.attributes.Find(typeID, index);
    if (stored == nullptr)
        return Missing(typeID, index);
    *defs = API_AttributeDefExt();
    if (typeID != API_CompWallID)
        return NoError;
    auto size = static_cast<Int32>(stored->skins.size() * sizeof(API_CWallComponent));
    GSHandle handle = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return APIERR_MEMFULL;
    if (size > 0)
        std::memcpy(*handle, stored->skins.data(), static_cast<std::size_t>(size));
    defs->cwall_compItems = reinterpret_cast<API_CWallComponent**>(handle);
    return NoError;
}

GSErrCode ACAPI_DisposeAttrDefsHdlsExt(API_AttributeDefExt* defs) {
    if (defs == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = Model::RequireCleared("ACAPI_DisposeAttrDefsHdlsExt", defs))
        return err;
    if (defs->cwall_compItems != nullptr) {
        GSHandle handle = reinterpret_cast<GSHandle>(defs->cwall_compItems);
        BMKillHandle(&handle);
    }
    *defs = API_AttributeDefExt();
    return NoError;
}
