#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "IO/WriteFaults.hpp"
#include "Journal.hpp"
#include "Memory/MemoryLedger.hpp"
#include "Project.hpp"
#include "ProjectSandbox.hpp"
#include "ProjectFile/ProjectFile.hpp"

#include <algorithm>
#include <fstream>

namespace {

constexpr const char* kSaveCall = "ACAPI_ProjectOperation_SaveAsModuleFile";

GSErrCode RefuseSave(GSErrCode code, const std::string& why) {
    return Model::Journal::Refuse(kSaveCall, code, why);
}

// Why the element cannot go into a module after the elements already in it: a door before its
// wall, a label before its parent, an instance of a node; empty when it can.
std::string NotModular(const Model::StoredElement& element, const Model::ElementStore& before) {
    const API_Element& r = element.record;
    if (element.Type() == API_DoorID && !before.Contains(r.door.owner))
        return "the wall of a door is not listed before it";
    if (element.Type() == API_LabelID && r.label.parent != APINULLGuid && !before.Contains(r.label.parent))
        return "the parent of a label is not listed before it";
    if (element.Type() == API_HotlinkID)
        return "a hotlink instance cannot go into a module";
    return std::string();
}

// The open project with only the listed elements, its stories, attributes and library kept. A
// listed element that does not exist is left out; none left is APIERR_BADINDEX.
GSErrCode ModuleProject(const Model::Project& project, const std::vector<API_Guid>& guids,
                        Model::Project* module) {
    *module = project;
    module->undoable.elements.Clear();
    module->undoable.selection = Model::Selection();
    module->undoable.groups.clear();
    module->undoable.links = Model::ElementLinks();
    module->undoHistory.clear();
    module->rooms.clear();
    module->undoable.hotlinks = Model::Hotlinks();
    module->moduleFiles.clear();
    module->info = Model::ProjectInfo();
    for (const API_Guid& guid : guids) {
        const Model::StoredElement* element = project.Elements().Find(guid);
        if (element == nullptr || module->Elements().Contains(guid))
            continue;
        std::string why = NotModular(*element, module->Elements());
        if (!why.empty())
            return RefuseSave(APIERR_BADPARS, project.NameOf(guid) + ": " + why);
        module->Elements().Add(*element);
    }
    if (module->Elements().Ids().empty())
        return RefuseSave(APIERR_BADINDEX, "no listed element exists");
    return NoError;
}

// The identifiers to save: the listed ones, or the selection's.
std::vector<API_Guid> ElementsToSave(const Model::Project& project, const GS::Array<API_Elem_Head>* heads) {
    if (heads == nullptr)
        return project.undoable.selection.elements;
    std::vector<API_Guid> guids;
    for (const API_Elem_Head& head : *heads)
        guids.push_back(head.guid);
    return guids;
}

} // namespace

// The host's pointers are counted until the record's destructor frees them.
API_ProjectInfo::~API_ProjectInfo() {
    delete location;
    delete location_team;
    HostMemory::TakeBack("project text", projectPath);
    HostMemory::TakeBack("project text", projectName);
    delete projectPath;
    delete projectName;
}

// Writes every member; what the record held before is not freed (the caller clears it).
GSErrCode ACAPI_ProjectOperation_Project(API_ProjectInfo* projectInfo) {
    if (projectInfo == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_ProjectOperation_Project"))
        return err;
    const Model::ProjectInfo& info = Model::TheProject().info;
    projectInfo->untitled = info.untitled;
    projectInfo->teamwork = info.teamwork;
    projectInfo->userId = 0;
    projectInfo->workGroupMode = 0;
    projectInfo->location = nullptr;
    projectInfo->location_team = nullptr;
    projectInfo->modiStamp = 0;
    projectInfo->projectPath = nullptr;
    projectInfo->projectName = nullptr;
    if (info.untitled)
        return NoError;
    const GS::UniString path(ProjectSandbox::Resolve(info.file).c_str(), CC_UTF8);
    projectInfo->location = new IO::Location(path);
    HostMemory::HandOut("file location", projectInfo->location);
    projectInfo->projectPath = new GS::UniString(path);
    HostMemory::HandOut("project text", projectInfo->projectPath);
    IO::Name name;
    projectInfo->projectName =
        new GS::UniString(projectInfo->location->GetLastLocalName(&name) == NoError ? name.ToString() : path);
    HostMemory::HandOut("project text", projectInfo->projectName);
    return NoError;
}

GSErrCode ACAPI_ProjectOperation_SaveAsModuleFile(const IO::Location* file, GS::Array<API_Elem_Head>* elemHead) {
    if (file == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter(kSaveCall))
        return err;
    if (GSErrCode err = Model::Journal::RefuseInsideUndoScope(kSaveCall))
        return err;
    std::string path = Model::Utf8Text(file->ToDisplayText());
    if (path.empty())
        return RefuseSave(APIERR_BADPARS, "no module file");
    if (WriteFaults::Blocked(path))
        return RefuseSave(APIERR_GENERAL, "the folder of " + path + " cannot be written");
    Model::Project& project = Model::TheProject();
    Model::Project module;
    if (GSErrCode err = ModuleProject(project, ElementsToSave(project, elemHead), &module))
        return err;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ProjectFile::Write(module);
    out.close();
    if (!out)
        return RefuseSave(APIERR_GENERAL, "cannot write " + path);
    auto& files = project.moduleFiles;
    if (std::find(files.begin(), files.end(), path) == files.end())
        files.push_back(path);
    return NoError;
}
