#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"
#include "Memory/MemoryLedger.hpp"
#include "Project.hpp"
#include "ProjectFile/ProjectFile.hpp"
#include "RecordText.hpp"

#include <cstring>
#include <unordered_set>

namespace {

// Reads the node record's source module file as a project file.
GSErrCode ReadSource(const char* call, const API_HotlinkNode& node, Model::Project* module,
                     std::string* path) {
    *path = node.sourceLocation == nullptr ? std::string()
                                           : Model::Utf8Text(node.sourceLocation->ToDisplayText());
    if (path->empty())
        return Model::Journal::Refuse(call, APIERR_BADPARS, "the node names no module file");
    std::string error;
    if (!ProjectFile::ReadFile(*path, module, &error))
        return Model::Journal::Refuse(call, APIERR_BADPARS, error);
    return NoError;
}

// The node's instances in the open project.
std::unordered_set<API_Guid> InstancesOf(const Model::ElementStore& elements, const API_Guid& nodeGuid) {
    std::unordered_set<API_Guid> found;
    for (const API_Guid& guid : elements.Ids()) {
        const Model::StoredElement* element = elements.Find(guid);
        if (element->Type() == API_HotlinkID && element->record.hotlink.hotlinkNodeGuid == nodeGuid)
            found.insert(guid);
    }
    return found;
}

} // namespace

API_HotlinkNode::API_HotlinkNode() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

API_HotlinkNode::~API_HotlinkNode() {
    delete sourceLocation;
    delete serverSourceLocation;
    if (userData.data != nullptr)
        BMpFree(userData.data);
}

GSErrCode ACAPI_Hotlink_GetHotlinkNodes(const API_HotlinkTypeID* type, GS::Array<API_Guid>* nodeRefList,
                                        bool* /*enableUnplaced*/) {
    if (nodeRefList == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Hotlink_GetHotlinkNodes"))
        return err;
    nodeRefList->Clear();
    for (const Model::HotlinkNode& node : Model::TheProject().undoable.hotlinks.nodes)
        if (type == nullptr || node.type == *type)
            nodeRefList->Push(node.guid);
    return NoError;
}

GSErrCode ACAPI_Hotlink_GetHotlinkNode(API_HotlinkNode* hotlinkNode, bool* /*enableUnplaced*/) {
    static constexpr const char* kCall = "ACAPI_Hotlink_GetHotlinkNode";
    if (hotlinkNode == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter(kCall, Model::GuidText(hotlinkNode->guid)))
        return err;
    const Model::HotlinkNode* found = Model::TheProject().undoable.hotlinks.Find(hotlinkNode->guid);
    if (found == nullptr)
        return Model::Journal::Refuse(kCall, APIERR_BADID,
                                      "no hotlink node " + Model::GuidText(hotlinkNode->guid));
    hotlinkNode->type = found->type;
    hotlinkNode->sourceType = found->sourceType;
    hotlinkNode->storyRangeType = found->storyRange;
    delete hotlinkNode->sourceLocation; // the record owns what it held
    hotlinkNode->sourceLocation = new IO::Location(GS::UniString(found->file.c_str(), CC_UTF8));
    HostMemory::HandOut("file location", hotlinkNode->sourceLocation);
    Model::SetRecordText(hotlinkNode->name, API_UniLongNameLen, found->name);
    return NoError;
}

GSErrCode ACAPI_Hotlink_GetHotlinkStoryInfo(API_HotlinkNode* hotlinkNode) {
    static constexpr const char* kCall = "ACAPI_Hotlink_GetHotlinkStoryInfo";
    if (hotlinkNode == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter(kCall))
        return err;
    Model::Project module;
    std::string path;
    if (GSErrCode err = ReadSource(kCall, *hotlinkNode, &module, &path))
        return err;
    API_StoryType** entries = Model::NewStoryEntries(module.stories);
    if (entries == nullptr)
        return APIERR_MEMFULL;
    hotlinkNode->storyInfo = entries;
    return NoError;
}

GSErrCode ACAPI_Hotlink_CreateHotlinkNode(API_HotlinkNode* hotlinkNode) {
    static constexpr const char* kCall = "ACAPI_Hotlink_CreateHotlinkNode";
    if (hotlinkNode == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter(kCall))
        return err;
    if (GSErrCode err = Model::Journal::RefuseInsideUndoScope(kCall))
        return err;
    if (hotlinkNode->type != APIHotlink_Module || hotlinkNode->sourceType != APIHotlink_LocalFile)
        return Model::Journal::Refuse(kCall, APIERR_NOTSUPPORTED, "only module nodes of a local file are kept");
    Model::Project module;
    std::string path;
    if (GSErrCode err = ReadSource(kCall, *hotlinkNode, &module, &path))
        return err;
    Model::Project& project = Model::TheProject();
    Model::HotlinkNode made;
    made.guid = project.NewElementGuid();
    made.type = hotlinkNode->type;
    made.sourceType = hotlinkNode->sourceType;
    made.storyRange = hotlinkNode->storyRangeType;
    made.file = path;
    made.name = Model::RecordText(hotlinkNode->name, API_UniLongNameLen);
    // Not undoable: no undo step takes the node back.
    project.undoable.hotlinks.nodes.push_back(made);
    for (Model::UndoablePart& snapshot : project.undoHistory)
        snapshot.hotlinks.nodes.push_back(made);
    hotlinkNode->guid = made.guid;
    return NoError;
}

GSErrCode ACAPI_Hotlink_DeleteHotlinkNode(const API_Guid* hotlinkNodeGuid) {
    static constexpr const char* kCall = "ACAPI_Hotlink_DeleteHotlinkNode";
    if (hotlinkNodeGuid == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter(kCall, Model::GuidText(*hotlinkNodeGuid)))
        return err;
    if (GSErrCode err = Model::Journal::RequireUndoScope(kCall))
        return err;
    Model::Project& project = Model::TheProject();
    if (project.undoable.hotlinks.Find(*hotlinkNodeGuid) == nullptr)
        return Model::Journal::Refuse(kCall, APIERR_BADID, "no hotlink node " + Model::GuidText(*hotlinkNodeGuid));
    project.RemoveElements(InstancesOf(project.Elements(), *hotlinkNodeGuid));
    project.undoable.hotlinks.Remove(*hotlinkNodeGuid);
    return NoError;
}
