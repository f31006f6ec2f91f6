#include "Builders/HotlinkModuleManager.hpp"

#include "Builders/BuilderUtils.hpp"
#include "Builders/ModuleFileNames.hpp"
#include "Core/HostRecords.hpp"
#include "Core/LoggableText.hpp"
#include "Core/Logger.hpp"

#include "GSGuid.hpp"

#include <filesystem>
#include <system_error>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("HotlinkModuleManager");
// The host deletes a node only inside an undoable command: each deletion gets its own.
const GS::UniString kDeleteNodeStep("Tavro: Delete Module Node");
constexpr double kDefaultStoryHeight = 3000.0; // mm
constexpr USize kNodeNameLength = 255;

// What this add-on made since the last reset: each node with the file it links, the files named
// (written or not), the module folder and the file names of the current import.
struct Tracking {
    // Grows in step with nodeFiles: both get one entry right after a node is created, and Cleanup
    // reads them by the same index.
    GS::Array<API_Guid> nodes;
    GS::Array<GS::UniString> nodeFiles; // the file of nodes[i]
    // A path is entered when it is made, before anything is saved, so cleanup may try to remove a
    // file that was never written; RemoveFile accepts that.
    GS::Array<GS::UniString> files;
    // Empty until the first module path is needed, then reused for the following paths until the
    // next reset.
    GS::UniString directory;
    // Template id to file name, computed over all ids of the import at once.
    GS::HashTable<GS::UniString, GS::UniString> fileNames;
};

// The record is constructed on the first call, so it does not depend on the order in which static
// objects of other source files are set up.
Tracking& State() {
    static Tracking tracking;
    return tracking;
}

// The module folder of an untitled or shared project: one per project for the session, so that no
// two projects (or host instances) write into the same folder. Empty until first made.
GS::UniString& SessionFolder() {
    static GS::UniString path;
    return path;
}

// The path is built from UTF-16 units, so letters outside the system's code page survive.
std::filesystem::path FsPath(const GS::UniString& path) {
    return std::filesystem::path(path.Units());
}

// The path in one form, for comparing paths.
GS::UniString PathKey(const GS::UniString& path) {
    return GS::UniString(FsPath(path).lexically_normal().string().c_str(), CC_UTF8);
}

// True only when a file was really deleted: removing a path that does not exist yields false
// without an error. The overload with an error code reports failures instead of throwing.
bool RemoveFile(const GS::UniString& path) {
    std::error_code error;
    return std::filesystem::remove(FsPath(path), error) && !error;
}

// An empty text means that the location has no path; the callers test for that instead of an error
// code.
GS::UniString PathText(const IO::Location& location) {
    GS::UniString path;
    if (location.ToPath(&path) != NoError)
        return GS::UniString();
    return path;
}

GSErrCode DeleteNode(const API_Guid& guid) {
    return ACAPI_CallUndoableCommand(
        kDeleteNodeStep, [&guid]() -> GSErrCode { return ACAPI_Hotlink_DeleteHotlinkNode(&guid); });
}

// Kills the story handle the host put into the node; the node's destructor frees the rest.
void ReleaseStoryInfo(API_HotlinkNode& node) {
    if (node.storyInfo != nullptr)
        BMKillHandle(reinterpret_cast<GSHandle*>(&node.storyInfo));
    node.storyInfo = nullptr;
}

GS::UniString NodeName(const API_HotlinkNode& node) {
    GS::UniString name;
    // Stops at the terminator or at the end of the field, so a name that fills the whole field is
    // not read beyond it.
    for (USize i = 0; i < API_UniLongNameLen && node.name[i] != 0; ++i)
        name.Append(node.name[i]);
    return name;
}

// The folder the project's modules go to, before it is created: beside a saved project, else
// this session's temporary one. `beside` tells which; empty when there is none.
GS::UniString ModuleFolderPath(bool& beside) {
    beside = false;
    API_ProjectInfo info = {}; // its destructor frees the location
    const GSErrCode err = ACAPI_ProjectOperation_Project(&info);
    GS::UniString projectPath;
    if (err == NoError && info.location != nullptr)
        projectPath = PathText(*info.location);
    const bool saved = err == NoError && !info.untitled && !info.teamwork && !projectPath.IsEmpty();

    if (saved) {
        IO::Location folder(projectPath);
        IO::Name projectName;
        if (folder.GetLastLocalName(&projectName) == NoError && folder.DeleteLastLocalName() == NoError) {
            GS::UniString stem = projectName.ToString();
            const UIndex dot = stem.FindLast('.');
            if (dot != MaxUIndex && dot > 0)
                stem = stem.GetPrefix(dot);
            folder.AppendToLocal(IO::Name(stem + ModuleFileNames::kFolderSuffix));
            beside = true;
            return PathText(folder);
        }
    }

    GS::UniString& session = SessionFolder();
    if (session.IsEmpty()) {
        IO::Location temp;
        if (IO::fileSystem.GetSpecialLocation(IO::FileSystem::TemporaryFolder, &temp) != NoError)
            return GS::UniString();
        GS::UniString guid = GS::Guid::Generate().ToUniString();
        guid.ReplaceAll("{", "");
        guid.ReplaceAll("}", "");
        temp.AppendToLocal(IO::Name("Session-" + guid + ModuleFileNames::kFolderSuffix));
        session = PathText(temp);
    }
    return session;
}

// A module node of the project as read.
struct ModuleNode {
    API_Guid guid = APINULLGuid;
    GS::UniString name;
    GS::UniString file; // its source file; empty when it has none
};

// The project's module nodes; false when they could not be listed. `allRead` is cleared when a
// node could not be read (it is left out).
bool ListModuleNodes(GS::Array<ModuleNode>& nodes, bool& allRead) {
    GS::Array<API_Guid> guids;
    const API_HotlinkTypeID moduleType = APIHotlink_Module;
    const GSErrCode listed = ACAPI_Hotlink_GetHotlinkNodes(&moduleType, &guids);
    if (listed != NoError) {
        Logger::Warning(kTag, GS::UniString::Printf("Failed to enumerate hotlink nodes: error %d",
                                                    static_cast<int>(listed)));
        return false;
    }
    allRead = true;
    for (const API_Guid& guid : guids) {
        API_HotlinkNode node;
        node.guid = guid;
        const GSErrCode read = ACAPI_Hotlink_GetHotlinkNode(&node);
        if (read == NoError) {
            ModuleNode& entry = nodes.PushNew();
            entry.guid = guid;
            entry.name = NodeName(node);
            if (node.sourceLocation != nullptr)
                entry.file = PathText(*node.sourceLocation);
        } else {
            allRead = false;
        }
        ReleaseStoryInfo(node);
    }
    return true;
}

// The files the clean-up may remove: module files directly in this project's module folder now or
// in this session's temporary one, which no kept node links.
class RemovableFiles {
public:
    RemovableFiles() {
        bool beside = false;
        for (const GS::UniString& folder : {ModuleFolderPath(beside), SessionFolder()})
            if (!folder.IsEmpty())
                ownFolders.Add(PathKey(folder), true);
    }

    void KeepLinked(const GS::UniString& file) {
        if (!file.IsEmpty())
            linked.Add(PathKey(file), true);
    }

    bool Removable(const GS::UniString& file) const {
        if (file.IsEmpty() || linked.ContainsKey(PathKey(file)))
            return false;
        const IO::Location location(file);
        IO::Location folder(location);
        return ModuleFileNames::IsModuleFile(location) && folder.DeleteLastLocalName() == NoError &&
               ownFolders.ContainsKey(PathKey(PathText(folder)));
    }

private:
    GS::HashTable<GS::UniString, bool> ownFolders;
    GS::HashTable<GS::UniString, bool> linked;
};

} // namespace

// Begins the name of each node made here and is also the mark by which PreImportCleanup recognizes
// nodes left from earlier sessions. With a changed prefix, nodes already stored in projects would
// no longer be found and removed.
const GS::UniString HotlinkModuleManager::kNodeNamePrefix("Tavro Unit ");

bool HotlinkModuleManager::HasPlanTemplates(const TavroBuildingData& building) {
    for (const TavroUnit& unit : building.units)
        if (!unit.planTemplateId.IsEmpty())
            return true;
    return false;
}

GSErrCode HotlinkModuleManager::GetModuleDirectory(GS::UniString& directory) {
    bool beside = false;
    const GS::UniString path = ModuleFolderPath(beside);
    if (path.IsEmpty()) {
        Logger::Error(kTag, "Failed to get module directory: no folder");
        return APIERR_GENERAL;
    }
    Logger::Info(kTag, (beside ? "Using project module directory: "
                               : "Using temp module directory (unsaved project): ") +
                           path);
    // The folder's parent (the project's folder or the temporary one) exists already.
    std::error_code error;
    if (!std::filesystem::is_directory(FsPath(path), error)) {
        const GSErrCode err = IO::fileSystem.CreateFolder(IO::Location(path));
        if (err != NoError) {
            Logger::Error(kTag, GS::UniString::Printf("Failed to get module directory: error %d (path: %T)",
                                                      static_cast<int>(err), path.ToPrintf()));
            return APIERR_GENERAL;
        }
    }
    directory = path;
    return NoError;
}

GSErrCode HotlinkModuleManager::CreateModuleFilePath(const GS::UniString& templateId, IO::Location& file) {
    Tracking& state = State();
    if (state.directory.IsEmpty()) {
        const GSErrCode err = GetModuleDirectory(state.directory);
        if (err != NoError) {
            // An empty directory makes the next template look for the folder again instead of
            // building a path from nothing.
            state.directory.Clear();
            return err;
        }
    }
    GS::UniString fileName;
    // An id that is not in the import's table gets a name worked out from that id alone, without
    // regard to the names of other templates.
    if (!state.fileNames.Get(templateId, &fileName))
        fileName = ModuleFileNames::FileNames({templateId}).Get(templateId);
    IO::Location location(state.directory);
    if (location.AppendToLocal(IO::Name(fileName)) != NoError) {
        Logger::Error(kTag, "Failed to create module file path: bad file name");
        return APIERR_GENERAL;
    }
    file = location;
    state.files.Push(PathText(location));
    return NoError;
}

void HotlinkModuleManager::ResetState() {
    Tracking& state = State();
    state = Tracking();
    SessionFolder().Clear();
    Logger::Debug(kTag, "In-memory state reset (files/nodes preserved)");
}

namespace {

// Deletes the tracked nodes with `deleteNode`. A node that is gone (deleted, or already missing) is
// no longer tracked; its file still is. The others stay tracked.
void DeleteTrackedNodes(GSErrCode (*deleteNode)(const API_Guid&)) {
    Tracking& state = State();
    GS::Array<API_Guid> kept;
    GS::Array<GS::UniString> keptFiles;
    for (UIndex i = 0; i < state.nodes.GetSize(); ++i) {
        const GSErrCode err = deleteNode(state.nodes[i]);
        if (err == NoError || err == APIERR_BADID)
            continue;
        Logger::Warning(
            kTag, GS::UniString::Printf("Failed to delete hotlink node: error %d", static_cast<int>(err)));
        kept.Push(state.nodes[i]);
        keptFiles.Push(state.nodeFiles[i]);
    }
    state.nodes = kept;
    state.nodeFiles = keptFiles;
}

GSErrCode DeleteNodeInCommand(const API_Guid& guid) {
    return ACAPI_Hotlink_DeleteHotlinkNode(&guid);
}

// Deletes the tracked nodes and, when `earlierImports`, every other node named with the prefix;
// then removes the files of the deleted nodes and the tracked files that are removable (above).
// Without a full list of the nodes that stay, only tracked files whose node was deleted or never
// made are removed.
void DeleteModules(bool earlierImports) {
    Tracking& state = State();
    RemovableFiles removable;
    DeleteTrackedNodes(DeleteNode);
    for (const GS::UniString& file : state.nodeFiles)
        removable.KeepLinked(file);

    Int32 deletedNodes = 0;
    GS::Array<GS::UniString> earlierFiles;
    GS::Array<ModuleNode> nodes;
    bool allRead = false;
    const bool listed = ListModuleNodes(nodes, allRead);
    for (const ModuleNode& node : nodes) {
        if (!earlierImports || !node.name.BeginsWith(HotlinkModuleManager::kNodeNamePrefix)) {
            removable.KeepLinked(node.file);
            continue;
        }
        const GSErrCode err = DeleteNode(node.guid);
        if (err != NoError && err != APIERR_BADID) {
            Logger::Warning(kTag,
                            GS::UniString::Printf("Failed to delete Tavro hotlink node '%T': error %d",
                                                  LoggableText(node.name).ToPrintf(), static_cast<int>(err)));
            removable.KeepLinked(node.file);
            continue;
        }
        if (err == NoError)
            ++deletedNodes;
        earlierFiles.Push(node.file);
    }

    // Every node that stays is known only when all were listed and read.
    const bool keptKnown = listed && allRead;
    for (const GS::UniString& path : state.files)
        if (removable.Removable(path))
            RemoveFile(path);
    Int32 removedFiles = 0;
    if (keptKnown)
        for (const GS::UniString& path : earlierFiles)
            if (removable.Removable(path) && RemoveFile(path))
                ++removedFiles;
    if (earlierImports && (deletedNodes > 0 || removedFiles > 0))
        Logger::Info(kTag,
                     GS::UniString::Printf("Pre-import cleanup: deleted %d hotlink nodes, %d .mod files",
                                           static_cast<int>(deletedNodes), static_cast<int>(removedFiles)));
    const GS::UniString session = SessionFolder();
    HotlinkModuleManager::ResetState();
    SessionFolder() = session; // the same project keeps its folder
}

} // namespace

bool HotlinkModuleManager::HasTrackedNodes() {
    return !State().nodes.IsEmpty();
}

void HotlinkModuleManager::DeleteImportNodes() {
    DeleteTrackedNodes(DeleteNodeInCommand);
}

void HotlinkModuleManager::Cleanup() {
    DeleteModules(false);
    Logger::Debug(kTag, "Cleanup complete");
}

void HotlinkModuleManager::PreImportCleanup() {
    DeleteModules(true);
}

namespace {

// The groups of units by plan template, in the order the ids first occur; no empty id.
GS::Array<TemplateElements> GroupUnits(const TavroBuildingData& building) {
    GS::Array<TemplateElements> groups;
    // Holds positions and not references, since the array of groups may move its contents as it
    // grows. Units with the ids A, B, none, A give two groups: A with the first and fourth unit, B
    // with the second.
    GS::HashTable<GS::UniString, UIndex> indexOf;
    for (const TavroUnit& unit : building.units) {
        if (unit.planTemplateId.IsEmpty())
            continue;
        UIndex index = 0;
        if (!indexOf.Get(unit.planTemplateId, &index)) {
            index = groups.GetSize();
            indexOf.Add(unit.planTemplateId, index);
            groups.PushNew().templateName = unit.planTemplateId;
        }
        // Stores a pointer into building.units, not a copy of the unit. A group is created only
        // when a unit is about to be added, so it has at least one.
        groups[index].units.Push(&unit);
    }
    return groups;
}

// Phase D for one saved record: a node linking its module file; false when the host refused.
bool CreateNode(const TemplateElements& record, API_Guid& nodeGuid) {
    API_HotlinkNode node;
    node.type = APIHotlink_Module;
    node.storyRangeType = APIHotlink_AllStories;
    node.sourceType = APIHotlink_LocalFile;
    node.sourceLocation = new IO::Location(record.moduleFile); // the node's destructor deletes it
    CopyToUniField(node.name,
                   kNodeNameLength + 1 < API_UniLongNameLen ? kNodeNameLength + 1 : API_UniLongNameLen,
                   HotlinkModuleManager::kNodeNamePrefix + record.templateName);
    bool created = false;
    GSErrCode err = ACAPI_Hotlink_GetHotlinkStoryInfo(&node);
    if (err != NoError) {
        Logger::Warning(
            kTag, GS::UniString::Printf("Failed to get hotlink story info for template '%T': error %d",
                                        LoggableText(record.templateName).ToPrintf(), static_cast<int>(err)));
    } else if ((err = ACAPI_Hotlink_CreateHotlinkNode(&node)) != NoError) {
        Logger::Warning(
            kTag, GS::UniString::Printf("Failed to create hotlink node for template '%T': error %d",
                                        LoggableText(record.templateName).ToPrintf(), static_cast<int>(err)));
    } else {
        nodeGuid = node.guid;
        created = true;
    }
    ReleaseStoryInfo(node);
    return created;
}

// A module file just saved whose node the host refused: removed unless a node links it.
void RemoveUnlinkedFile(const GS::UniString& path) {
    GS::Array<ModuleNode> nodes;
    bool allRead = false;
    if (!ListModuleNodes(nodes, allRead) || !allRead)
        return; // a node we could not see may link it
    RemovableFiles removable;
    for (const ModuleNode& node : nodes)
        removable.KeepLinked(node.file);
    if (removable.Removable(path))
        RemoveFile(path);
}

} // namespace

GSErrCode HotlinkModuleManager::CreateTemplateElements(const TavroBuildingData& building,
                                                       const TavroUnit& unit, double storyHeight,
                                                       TemplateElements& record,
                                                       const TavroSpaceData* spaces) {
    // The inverse takes the unit's elements from their place in the building back to the unit's
    // own frame. That lets one module serve all units of the template, each placed by its own
    // transformation later.
    TavroTransform inverse;
    const GSErrCode err = ModuleElements::InvertTransform(unit.globalTransform, inverse);
    if (err != NoError)
        return err; // a unit that cannot be brought into its own frame makes no module
    // Empty furniture tables are passed as null pointers, so the callee has to expect null for
    // either of them.
    return ModuleElements::CreateTempElementsForTemplate(
        unit, inverse, storyHeight, building.transitions, record, spaces,
        building.furnitureObjects.IsEmpty() ? nullptr : &building.furnitureObjects,
        building.furnitureTemplates.IsEmpty() ? nullptr : &building.furnitureTemplates);
}

GSErrCode HotlinkModuleManager::PrepareHotlinkModules(
    const TavroBuildingData& building, const GS::HashTable<GS::UniString, double>& storyHeights,
    GS::Array<PreparedModule>& prepared, const TavroSpaceData* spaces) {
    PreImportCleanup();
    GS::Array<TemplateElements> groups = GroupUnits(building);
    if (groups.IsEmpty()) {
        Logger::Info(kTag, "No units with planTemplateId found");
        return NoError;
    }
    Logger::Info(kTag, GS::UniString::Printf("Found %d unique plan templates across units",
                                             static_cast<int>(groups.GetSize())));

    GS::Array<GS::UniString> ids;
    for (const TemplateElements& group : groups)
        ids.Push(group.templateName);
    State().fileNames = ModuleFileNames::FileNames(ids);
    GS::Array<TemplateElements> records;
    for (TemplateElements& group : groups) {
        const GSErrCode err = CreateModuleFilePath(group.templateName, group.moduleFile);
        if (err != NoError) {
            Logger::Warning(kTag, GS::UniString::Printf(
                                      "Failed to create module file path for template '%T': error "
                                      "%d. Units will fall back to direct wall creation.",
                                      LoggableText(group.templateName).ToPrintf(), static_cast<int>(err)));
            continue;
        }
        records.Push(group);
    }
    if (records.IsEmpty()) {
        Logger::Warning(kTag, "No valid module file paths could be created");
        return APIERR_GENERAL;
    }

    const GSErrCode phaseA = ACAPI_CallUndoableCommand("Tavro: Prepare Module Elements", [&]() -> GSErrCode {
        for (TemplateElements& record : records) {
            const TavroUnit& unit = *record.units[0];
            double height = kDefaultStoryHeight;
            storyHeights.Get(unit.storyId, &height);
            const GSErrCode err = CreateTemplateElements(building, unit, height, record, spaces);
            if (err != NoError)
                Logger::Warning(
                    kTag, GS::UniString::Printf("Failed to create temp elements for template '%T': error %d",
                                                LoggableText(record.templateName).ToPrintf(),
                                                static_cast<int>(err)));
        }
        return NoError;
    });
    if (phaseA != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Phase A (create temp elements) failed: error %d",
                                                  static_cast<int>(phaseA)));
        return phaseA;
    }

    Int32 saved = 0;
    for (TemplateElements& record : records) {
        const GS::UniString path = PathText(record.moduleFile);
        if (record.elementHeads.IsEmpty()) {
            Logger::Warning(kTag, GS::UniString::Printf("Template '%T' has no elements to save - skipping",
                                                        LoggableText(record.templateName).ToPrintf()));
            continue;
        }
        Logger::Info(kTag,
                     GS::UniString::Printf("Saving %d elements to module file: %T",
                                           static_cast<int>(record.elementHeads.GetSize()), path.ToPrintf()));
        const GSErrCode err =
            ACAPI_ProjectOperation_SaveAsModuleFile(&record.moduleFile, &record.elementHeads);
        if (err != NoError) {
            Logger::Error(kTag, GS::UniString::Printf("SaveAsModuleFile failed: error %d (path: %T)",
                                                      static_cast<int>(err), path.ToPrintf()));
            Logger::Warning(kTag, GS::UniString::Printf(
                                      "Failed to save .mod file for template '%T': error %d",
                                      LoggableText(record.templateName).ToPrintf(), static_cast<int>(err)));
            continue;
        }
        record.saved = true;
        ++saved;
    }

    GS::Array<API_Guid> temporary;
    for (const TemplateElements& record : records)
        for (const API_Guid& guid : record.elementGuids)
            temporary.Push(guid);
    if (!temporary.IsEmpty()) {
        const GSErrCode phaseC =
            ACAPI_CallUndoableCommand("Tavro: Clean Up Module Elements", [&]() -> GSErrCode {
                const GSErrCode err = ACAPI_Element_Delete(temporary);
                if (err != NoError)
                    Logger::Warning(
                        kTag, GS::UniString::Printf("Failed to delete temp elements: error %d. Temp elements "
                                                    "may remain at floor 0 near origin.",
                                                    static_cast<int>(err)));
                return err;
            });
        if (phaseC != NoError)
            Logger::Warning(
                kTag, GS::UniString::Printf("Phase C (delete temp elements) undo command failed: error %d",
                                            static_cast<int>(phaseC)));
    }

    Int32 nodes = 0;
    for (const TemplateElements& record : records) {
        if (!record.saved)
            continue;
        API_Guid nodeGuid = APINULLGuid;
        if (!CreateNode(record, nodeGuid)) {
            RemoveUnlinkedFile(PathText(record.moduleFile));
            continue;
        }
        State().nodes.Push(nodeGuid);
        State().nodeFiles.Push(PathText(record.moduleFile));
        PreparedModule& module = prepared.PushNew();
        module.templateName = record.templateName;
        module.hotlinkNodeGuid = nodeGuid;
        module.units = record.units;
        Logger::Info(
            kTag, GS::UniString::Printf("Created hotlink node for template '%T' (%d elements in .mod file)",
                                        LoggableText(record.templateName).ToPrintf(),
                                        static_cast<int>(record.elementHeads.GetSize())));
        ++nodes;
    }
    Logger::Info(kTag,
                 GS::UniString::Printf("Hotlink preparation complete: %d modules saved, %d nodes created",
                                       static_cast<int>(saved), static_cast<int>(nodes)));
    return NoError;
}

void HotlinkModuleManager::KeepUnitsStillPlaced(const GS::HashTable<GS::UniString, API_Guid>& instances,
                                                HotlinkedUnitSet& hotlinkedUnits) {
    hotlinkedUnits.Clear();
    instances.Enumerate([&hotlinkedUnits](const GS::UniString& unitId, const API_Guid& guid) {
        auto head = ClearedRecord<API_Elem_Head>();
        head.guid = guid;
        if (ACAPI_Element_GetHeader(&head) == NoError)
            hotlinkedUnits.Add(unitId, true);
    });
}

API_Tranmat HotlinkModuleManager::InstanceTransformation(const TavroTransform& transform) {
    API_Tranmat tranmat = {};
    for (UIndex i = 0; i < 12; ++i)
        tranmat.tmx[i] = transform.m[i];
    // Positions 3, 7 and 11 of the three rows of four hold the shift along x, y and z. The first
    // two go from millimetres to metres, so 12500 becomes 12.5; the other entries are factors
    // without a unit and stay unchanged. The z shift is set to zero, as the story given to the
    // instance decides its height.
    tranmat.tmx[3] /= 1000.0;
    tranmat.tmx[7] /= 1000.0;
    tranmat.tmx[11] = 0.0;
    return tranmat;
}

GSErrCode HotlinkModuleManager::PlaceHotlinkInstances(const GS::Array<PreparedModule>& prepared,
                                                      const GS::HashTable<GS::UniString, short>& storyFloors,
                                                      HotlinkedUnitSet& hotlinkedUnits, Int32& placedCount,
                                                      GS::HashTable<GS::UniString, API_Guid>* instances) {
    placedCount = 0;
    for (const PreparedModule& module : prepared) {
        Int32 placedHere = 0;
        for (UIndex i = 0; i < module.units.GetSize(); ++i) {
            const TavroUnit& unit = *module.units[i];
            short floor = 0;
            storyFloors.Get(unit.storyId, &floor);
            auto element = ClearedRecord<API_Element>();
            element.header.type.typeID = API_HotlinkID;
            element.header.floorInd = floor;
            element.header.layer = 1;
            element.hotlink.type = APIHotlink_Module;
            element.hotlink.hotlinkNodeGuid = module.hotlinkNodeGuid;
            element.hotlink.transformation = InstanceTransformation(unit.globalTransform);
            element.hotlink.floorDifference = floor;
            element.hotlink.ignoreTopFloorLinks = true;
            element.hotlink.relinkWallOpenings = false;
            element.hotlink.adjustLevelDiffs = false;
            if (i == 0) {
                const double* t = element.hotlink.transformation.tmx;
                Logger::Debug(
                    kTag, GS::UniString::Printf(
                              "Instance placement for unit '%T' (template '%T'):\n  floorInd=%d, "
                              "floorDifference=%d\n  tmx: [%.4f, %.4f, %.4f, %.4f]\n       [%.4f, %.4f, "
                              "%.4f, %.4f]\n       [%.4f, %.4f, %.4f, %.4f]",
                              LoggableText(unit.id).ToPrintf(), LoggableText(module.templateName).ToPrintf(),
                              static_cast<int>(floor), static_cast<int>(floor), t[0], t[1], t[2], t[3], t[4],
                              t[5], t[6], t[7], t[8], t[9], t[10], t[11]));
            }
            const GSErrCode err = ACAPI_Element_Create(&element, nullptr);
            if (err != NoError) {
                Logger::Warning(
                    kTag, GS::UniString::Printf("Failed to place instance for unit '%T': error %d",
                                                LoggableText(unit.id).ToPrintf(), static_cast<int>(err)));
                continue;
            }
            ++placedCount;
            ++placedHere;
            hotlinkedUnits.Add(unit.id, true);
            if (instances != nullptr)
                instances->Add(unit.id, element.header.guid);
        }
        Logger::Info(kTag, GS::UniString::Printf("Placed %d instances for template '%T'",
                                                 static_cast<int>(placedHere),
                                                 LoggableText(module.templateName).ToPrintf()));
    }
    return NoError;
}

} // namespace Tavro::Builders
