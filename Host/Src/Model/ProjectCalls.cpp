/*
 * Reports where the project is stored and saves chosen elements as a module file. Saving builds a
 * reduced copy of the project in memory, writes it out as text from ProjectFile::Write, and then
 * records the path among the hotlink module files. The open project's elements are not changed by
 * a save.
 */
#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "IO/WriteFaults.hpp"
#include "Journal.hpp"
#include "Project.hpp"
#include "ProjectFile/ProjectFile.hpp"

#include <algorithm>
#include <fstream>
#include <unordered_set>

namespace {

constexpr const char* kSaveCall = "ACAPI_ProjectOperation_SaveAsModuleFile";

GSErrCode RefuseSave(GSErrCode code, const std::string& why) {
    return Model::Journal::Refuse(kSaveCall, code, why);
}

// The open project with only the listed elements, its stories, attributes and library kept.
GSErrCode ModuleProject(const Model::Project& project, const GS::Array<API_Elem_Head>& heads,
                        Model::Project* module) {
    // The first pass collects every listed identifier before doors are looked at, so a door may
    // come before its wall in the list.
    std::unordered_set<API_Guid> listed;
    for (const API_Elem_Head& head : heads) {
        const Model::StoredElement* element = project.Elements().Find(head.guid);
        if (element == nullptr)
            return RefuseSave(APIERR_BADID, "element " + project.NameOf(head.guid) + " does not exist");
        listed.insert(head.guid);
    }
    *module = project;
    // The whole project was copied, so what refers to elements left out must be emptied before the
    // listed ones are added.
    module->undoable.elements.Clear();
    module->undoable.selection = Model::Selection();
    module->undoable.groups.clear();
    module->undoable.links = Model::ElementLinks();
    module->undoHistory.clear();
    module->rooms.clear();
    module->hotlinks = Model::Hotlinks();
    module->info = Model::ProjectInfo();
    for (const API_Elem_Head& head : heads) {
        // No null check is needed here, since the first pass has already found each element.
        const Model::StoredElement* element = project.Elements().Find(head.guid);
        if (element->Type() == API_DoorID && listed.count(element->record.door.owner) == 0)
            return RefuseSave(APIERR_BADPARS,
                              "the wall of door " + project.NameOf(head.guid) + " is not in the module");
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
    // An untitled project leaves the location as the reset above set it. Otherwise a new object is
    // handed out and no pointer to it is kept here, so freeing it falls to the caller.
    if (!info.untitled)
        projectInfo->location = new IO::Location(GS::UniString(info.file.c_str(), CC_UTF8));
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
    // The module is complete before the stream opens, because opening truncates: a refused element
    // list leaves an existing file as it was.
    if (GSErrCode err = ModuleProject(project, elements, &module))
        return err;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ProjectFile::Write(module);
    // Closing flushes the last buffered bytes, so the check after it catches a late write error as
    // well as a failed open.
    out.close();
    if (!out)
        return RefuseSave(APIERR_GENERAL, "cannot write " + path);
    auto& files = project.hotlinks.moduleFiles;
    // Saving twice to the same path leaves one entry.
    if (std::find(files.begin(), files.end(), path) == files.end())
        files.push_back(path);
    return NoError;
}
