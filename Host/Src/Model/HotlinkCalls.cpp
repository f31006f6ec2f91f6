#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"
#include "Project.hpp"
#include "ProjectFile/ProjectFile.hpp"
#include "RecordText.hpp"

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

// Removes the node's instances from the project and from every undo step, as they cannot come back.
void RemoveInstances(Model::Project& project, const API_Guid& nodeGuid) {
    // Collects the identifiers before anything is removed, since removal changes the list being
    // walked.
    auto instancesOf = [&nodeGuid](const Model::ElementStore& elements) {
        std::unordered_set<API_Guid> found;
        for (const API_Guid& guid : elements.Ids()) {
            const Model::StoredElement* element = elements.Find(guid);
            if (element->Type() == API_HotlinkID && element->record.hotlink.hotlinkNodeGuid == nodeGuid)
                found.insert(guid);
        }
        return found;
    };
    project.RemoveElements(instancesOf(project.Elements()));
    // Each snapshot is searched on its own: an instance deleted earlier is absent from the project
    // but may still be in an undo step.
    for (Model::UndoablePart& snapshot : project.undoHistory)
        snapshot.elements.RemoveAll(instancesOf(snapshot.elements));
}

} // namespace

// The array is emptied first, so a type without nodes gives NoError and an empty array.
GSErrCode ACAPI_Hotlink_GetHotlinkNodes(API_HotlinkTypeID type, GS::Array<API_Guid>* nodeGuids) {
    if (nodeGuids == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Hotlink_GetHotlinkNodes"))
        return err;
    nodeGuids->Clear();
    for (const Model::HotlinkNode& node : Model::TheProject().hotlinks.nodes)
        if (node.type == type)
            nodeGuids->Push(node.guid);
    return NoError;
}

GSErrCode ACAPI_Hotlink_GetHotlinkNode(API_HotlinkNode* node) {
    static constexpr const char* kCall = "ACAPI_Hotlink_GetHotlinkNode";
    if (node == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter(kCall, Model::GuidText(node->guid)))
        return err;
    const Model::HotlinkNode* found = Model::TheProject().hotlinks.Find(node->guid);
    if (found == nullptr)
        return Model::Journal::Refuse(kCall, APIERR_BADID, "no hotlink node " + Model::GuidText(node->guid));
    node->type = found->type;
    node->sourceType = found->sourceType;
    node->sourceLocation = new IO::Location(GS::UniString(found->file.c_str(), CC_UTF8));
    Model::SetRecordText(node->name, API_UniLongNameLen, found->name);
    return NoError;
}

GSErrCode ACAPI_Hotlink_GetHotlinkStoryInfo(API_HotlinkNode* node) {
    static constexpr const char* kCall = "ACAPI_Hotlink_GetHotlinkStoryInfo";
    if (node == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter(kCall))
        return err;
    Model::Project module;
    std::string path;
    if (GSErrCode err = ReadSource(kCall, *node, &module, &path))
        return err;
    API_StoryType** entries = Model::NewStoryEntries(module.stories);
    if (entries == nullptr)
        return APIERR_MEMFULL;
    node->storyInfo.firstStory = module.stories.firstIndex;
    node->storyInfo.lastStory = module.stories.LastIndex();
    node->storyInfo.data = entries;
    return NoError;
}

GSErrCode ACAPI_Hotlink_CreateHotlinkNode(API_HotlinkNode* node) {
    static constexpr const char* kCall = "ACAPI_Hotlink_CreateHotlinkNode";
    if (node == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter(kCall))
        return err;
    if (GSErrCode err = Model::Journal::RefuseInsideUndoScope(kCall))
        return err;
    if (node->type != APIHotlink_Module || node->sourceType != APIHotlinkSource_File)
        return Model::Journal::Refuse(kCall, APIERR_NOTSUPPORTED, "only module file nodes are kept");
    Model::Project module;
    std::string path;
    if (GSErrCode err = ReadSource(kCall, *node, &module, &path))
        return err;
    Model::Project& project = Model::TheProject();
    Model::HotlinkNode made;
    made.guid = project.NewElementGuid();
    made.type = node->type;
    made.sourceType = node->sourceType;
    made.file = path;
    made.name = Model::RecordText(node->name, API_UniLongNameLen);
    project.hotlinks.nodes.push_back(made);
    node->guid = made.guid;
    return NoError;
}

GSErrCode ACAPI_Hotlink_DeleteHotlinkNode(const API_Guid* nodeGuid) {
    static constexpr const char* kCall = "ACAPI_Hotlink_DeleteHotlinkNode";
    if (nodeGuid == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter(kCall, Model::GuidText(*nodeGuid)))
        return err;
    if (GSErrCode err = Model::Journal::RefuseInsideUndoScope(kCall))
        return err;
    Model::Project& project = Model::TheProject();
    if (project.hotlinks.Find(*nodeGuid) == nullptr)
        return Model::Journal::Refuse(kCall, APIERR_DELETED, "the node is gone already");
    // Instances go before their node, so that no element is left naming a node that CheckElement
    // could not find.
    RemoveInstances(project, *nodeGuid);
    project.hotlinks.Remove(*nodeGuid);
    return NoError;
}
