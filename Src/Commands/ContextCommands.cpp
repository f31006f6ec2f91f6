#include "Commands/ContextCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

#include "HashSet.hpp"

#include <utility>

namespace JSCommands {

namespace {

constexpr const char* Tag = "ContextCommands";
const GS::UniString kGrey("#AAAAAA");

GS::Ref<JS::Base> TextReply(const GS::UniString& text) {
    return GS::Ref<JS::Base>(new JS::Value(text));
}

// The one list of exported types, applied through ReadExported to selected elements and to group
// members alike.
bool IsExported(API_ElemTypeID type) {
    switch (type) {
    case API_ObjectID:
    case API_SlabID:
    case API_MeshID:
    case API_ZoneID:
    case API_MorphID:
        return true;
    default:
        return false;
    }
}

// The element's type when it can be read and is exported.
bool ReadExported(const API_Guid& guid, API_ElemTypeID& type) {
    auto element = ClearedRecord<API_Element>();
    element.header.guid = guid;
    if (ACAPI_Element_Get(&element, 0) != NoError || !IsExported(element.header.type.typeID))
        return false;
    type = element.header.type.typeID;
    return true;
}

// Morphs have their own reader; the other exported types are read from the bodies of their 3D
// model.
bool Extract(const API_Guid& guid, API_ElemTypeID type, GS::Array<MeshData>& meshes, GS::UniString& error) {
    return type == API_MorphID ? ContextCommands::ExtractMorphMesh(guid, meshes, error)
                               : ContextCommands::ExtractModelMeshes(guid, meshes, error);
}

// The item must not be empty: "a" followed by "" would give "a,", which breaks the JSON array.
// Callers add mesh texts only after a successful extraction.
void AppendItem(GS::UniString& items, const GS::UniString& item) {
    if (!items.IsEmpty())
        items.Append(",");
    items.Append(item);
}

GS::UniString MeshTexts(const GS::Array<MeshData>& meshes) {
    GS::UniString texts;
    for (const MeshData& mesh : meshes)
        AppendItem(texts, ContextCommands::MeshToJSON(mesh));
    return texts;
}

GS::UniString Bracketed(const GS::UniString& items) {
    GS::UniString text("[");
    text.Append(items);
    text.Append("]");
    return text;
}

// The selection sorted for the export: the elements outside groups with their types, groups in
// the order the selection first reaches one of their members, with the members the host lists.
struct SortedSelection {
    GS::Array<std::pair<API_Guid, API_ElemTypeID>> direct;
    GS::Array<API_Guid> objects;
    GS::Array<std::pair<API_Guid, GS::Array<API_Guid>>> groups;
};

SortedSelection Sort(const GS::Array<API_Neig>& selNeigs) {
    SortedSelection sorted;
    GS::HashSet<API_Guid> visited;
    for (const API_Neig& neig : selNeigs) {
        API_ElemTypeID type = API_ZombieElemID;
        // The type filter comes first, so a group enters the result only through a selected member
        // of an exported type.
        if (!ReadExported(neig.guid, type))
            continue;
        API_Guid group = APINULLGuid;
        // Membership is tested before the object type, so an object inside a group is written with
        // its group and not under "objects".
        if (GetElementGroup(neig.guid, &group) == NoError && group != APINULLGuid) {
            // If two members of one group are selected, the first adds the group with its member
            // list and the second finds it in visited, so the group is written once.
            if (!visited.Contains(group)) {
                visited.Add(group);
                GS::Array<API_Guid> members;
                GetGroupedElements(group, &members);
                sorted.groups.Push({group, members});
            }
            continue;
        }
        if (type == API_ObjectID)
            sorted.objects.Push(neig.guid);
        else
            sorted.direct.Push({neig.guid, type});
    }
    return sorted;
}

} // namespace

GS::Ref<JS::Base> ContextCommands::GetContext(GS::Ref<JS::Base>) {
    API_SelectionInfo selectionInfo = {};
    GS::Array<API_Neig> selNeigs;
    GSErrCode err = ACAPI_Selection_Get(&selectionInfo, &selNeigs, false, false, API_InsidePartially);
    // Released before the error test, so that no return path leaks the handle.
    if (selectionInfo.marquee.coords != nullptr)
        BMKillHandle(reinterpret_cast<GSHandle*>(&selectionInfo.marquee.coords));
    if (err != NoError || selNeigs.IsEmpty())
        return TextReply(
            "{\"success\":false,\"error\":\"No elements selected. Please select Morphs, Slabs, Zones, "
            "Meshes, or Objects.\"}");

    const SortedSelection sorted = Sort(selNeigs);
    GS::UniString items;
    Int32 extracted = 0;

    for (const auto& [guid, type] : sorted.direct) {
        GS::Array<MeshData> meshes;
        GS::UniString error;
        if (Extract(guid, type, meshes, error)) {
            AppendItem(items, MeshTexts(meshes));
            // Counts meshes, so an element with two bodies adds 2, while objects and group members
            // add 1 each. The total serves only the zero test and the log.
            extracted += static_cast<Int32>(meshes.GetSize());
        } else {
            Logger::Warning(Tag, GS::UniString("Direct mesh extraction failed: ") + error);
        }
    }

    if (!sorted.objects.IsEmpty()) {
        GS::UniString objectItems;
        int number = 1;
        for (const API_Guid& guid : sorted.objects) {
            GS::Array<MeshData> meshes;
            GS::UniString error;
            if (!ExtractModelMeshes(guid, meshes, error)) {
                Logger::Warning(Tag, GS::UniString("Object mesh extraction failed: ") + error);
                continue;
            }
            // The number rises only on success, so the names have no gaps: if the second of three
            // objects fails, the others are object1 and object2.
            AppendItem(objectItems,
                       BuildGroupJSON(GS::UniString::Printf("object%d", number++), GetElementColorHex(guid),
                                      Bracketed(MeshTexts(meshes)), false, true));
            ++extracted;
        }
        AppendItem(items, BuildGroupJSON("objects", kGrey, Bracketed(objectItems), false, true));
    }

    if (!sorted.groups.IsEmpty()) {
        GS::UniString groupItems;
        int number = 1;
        for (const auto& group : sorted.groups) {
            GS::UniString memberItems;
            GS::UniString color = kGrey;
            bool first = true;
            for (const API_Guid& member : group.second) {
                API_ElemTypeID type = API_ZombieElemID;
                // The host's list of members has not been filtered, so each member is checked here
                // as the selection was in Sort.
                if (!ReadExported(member, type))
                    continue;
                GS::Array<MeshData> meshes;
                GS::UniString error;
                if (!Extract(member, type, meshes, error)) {
                    Logger::Warning(Tag, GS::UniString("Group member mesh extraction failed: ") + error);
                    continue;
                }
                // The colour comes from the first member that gave a mesh, not the first one
                // listed. A group without such a member stays grey.
                if (first)
                    color = GetElementColorHex(member);
                first = false;
                AppendItem(memberItems, MeshTexts(meshes));
                ++extracted;
            }
            // Written even when no member gave a mesh; its items are then an empty array and it
            // still uses up a number.
            AppendItem(groupItems, BuildGroupJSON(GS::UniString::Printf("group%d", number++), color,
                                                  Bracketed(memberItems), false, true));
        }
        AppendItem(items, BuildGroupJSON("groups", kGrey, Bracketed(groupItems), false, true));
    }

    // The counter decides, not the text: groups with empty arrays make items non-empty even when
    // no mesh was extracted.
    if (extracted == 0)
        return TextReply(
            "{\"success\":false,\"error\":\"Failed to extract mesh data from any selected element.\"}");

    const GS::UniString value = BuildGroupJSON("custom geometry", kGrey, Bracketed(items), true, true);
    // Kept in a variable because the pointer from Get is valid only while this object lives.
    const GS::UniString::CStr bytes = value.ToCStr();
    const UInt32 crc =
        Crc32(reinterpret_cast<const unsigned char*>(bytes.Get()), static_cast<UInt32>(bytes.GetLength()));
    // Padded with zeros to eight digits, so a checksum of 0x1a2b becomes "00001a2b".
    const GS::UniString hash = GS::UniString::Printf("%08x", crc);
    GS::UniString document("{\"version\":1,\"type\":\"context\",\"value\":");
    document.Append(value);
    document.Append(",\"hash\":\"");
    document.Append(hash);
    document.Append("\"}");
    Logger::Info(Tag, GS::UniString::Printf("Context JSON generated: %d elements extracted, hash=%s",
                                            static_cast<int>(extracted), hash.ToCStr().Get()));
    return TextReply(document);
}

GS::UniString ContextCommands::MeshToJSON(const MeshData& mesh) {
    GS::UniString text("{\"vertices\":[");
    for (UIndex i = 0; i < mesh.vertices.GetSize(); ++i) {
        const Vertex3D& v = mesh.vertices[i];
        if (i > 0)
            text.Append(",");
        // Ten significant digits drop floating-point noise that would otherwise change the hash:
        // 0.30000000000000004 is written as 0.3.
        text.Append(GS::UniString::Printf("[%.10g,%.10g,%.10g]", v.x, v.y, v.z));
    }
    text.Append("],\"faces\":[");
    for (UIndex f = 0; f < mesh.faces.GetSize(); ++f) {
        if (f > 0)
            text.Append(",");
        text.Append("[");
        const GS::Array<int>& face = mesh.faces[f];
        for (UIndex k = 0; k < face.GetSize(); ++k) {
            if (k > 0)
                text.Append(",");
            text.Append(GS::UniString::Printf("%d", face[k]));
        }
        text.Append("]");
    }
    text.Append("],\"type\":\"mesh\"}");
    return text;
}

// items must already be complete JSON, normally from Bracketed, as it is inserted unchanged; only
// name and color are escaped.
GS::UniString ContextCommands::BuildGroupJSON(const GS::UniString& name, const GS::UniString& color,
                                              const GS::UniString& items, bool withBlockDefinitions,
                                              bool withBlockInstances) {
    GS::UniString text("{\"items\":");
    text.Append(items);
    text.Append(",\"name\":\"");
    text.Append(JSCommandWrapper::EscapeJsonString(name));
    text.Append("\",\"color\":\"");
    text.Append(JSCommandWrapper::EscapeJsonString(color));
    text.Append("\"");
    if (withBlockDefinitions)
        text.Append(",\"blockDefinitions\":{}");
    if (withBlockInstances)
        text.Append(",\"blockInstances\":[]");
    text.Append(",\"type\":\"group\"}");
    return text;
}

} // namespace JSCommands
