#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "IO/WriteFaults.hpp"
#include "Journal.hpp"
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

// The open project with only the listed elements, its stories, attributes and library kept.
GSErrCode ModuleProject(const Model::Project& project, const GS::Array<API_Elem_Head>& heads,
                        Model::Project* module) {
    *module = project;
    module->undoable.elements.Clear();
    module->undoable.selection = Model::Selection();
    module->undoable.groups.clear();
    module->undoable.links = Model::ElementLinks();
    module->undoHistory.clear();
    module->rooms.clear();
    module->hotlinks = Model::Hotlinks();
    module->info = Model::ProjectInfo();
    for (const API_Elem_Head& head : heads) {
        const Model::StoredElement* element = project.Elements().Find(head.guid);
        if (element == nullptr)
            return RefuseSave(APIERR_BADID, "element " + project.NameOf(head.guid) + " does not exist");
        if (module->Elements().Contains(head.guid))
            continue;
        std::string why = NotModular(*element, module->Elements());
        if (!why.empty())
            return RefuseSave(APIERR_BADPARS, project.NameOf(head.guid) + ": " + why);
        module->Elements().Add(*element);
    }
    return NoError;
}

} // namespace

GSErrCode ACAPI_ProjectOperation_Project(API_ProjectInfo* projectInfo) {
    if (projectInfo == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_ProjectOperation_Project"))
        return err;
    const Model::ProjectInfo& info = Model::TheProject().info;
    *projectInfo = API_ProjectInfo{};
    projectInfo->untitled = info.untitled;
    projectInfo->teamwork = info.teamwork;
    if (!info.untitled)
        projectInfo->location =
            new IO::Location(GS::UniString(ProjectSandbox::Resolve(info.file).c_str(), CC_UTF8));
    return NoError;
}

GSErrCode ACAPI_ProjectOperation_SaveAsModuleFile(const IO::Location* file,
                                                  const GS::Array<API_Elem_Head>& elements) {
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
    if (GSErrCode err = ModuleProject(project, elements, &module))
        return err;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ProjectFile::Write(module);
    out.close();
    if (!out)
        return RefuseSave(APIERR_GENERAL, "cannot write " + path);
    auto& files = project.hotlinks.moduleFiles;
    if (std::find(files.begin(), files.end(), path) == files.end())
        files.push_back(path);
    return NoError;
}
