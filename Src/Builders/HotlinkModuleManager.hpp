#pragma once

#include "Builders/BuildingOrchestrator.hpp"
#include "Builders/ModuleElements.hpp"
#include "Data/BuildingRecords.hpp"
#include "Data/SpaceRecords.hpp"

#include "ACAPinc.h"
#include "Array.hpp"
#include "HashTable.hpp"
#include "Location.hpp"

namespace Tavro::Builders {

// One module ready for placement. `units` point into the caller's building, which must outlive it.
struct PreparedModule {
    GS::UniString templateName;
    API_Guid hotlinkNodeGuid = APINULLGuid;
    GS::Array<const TavroUnit*> units;
};

// Builds each repeated unit plan once as a module file, links it as a hotlink node and places one
// instance of it per unit. Process-wide state: the nodes and files made since the last reset.
class HotlinkModuleManager {
public:
    // The prefix of every node name this add-on gives its modules.
    static const GS::UniString kNodeNamePrefix;

    static bool HasPlanTemplates(const TavroBuildingData& building);

    // Outside any undoable command: removes earlier modules, saves one module file and creates
    // one node per template group.
    static GSErrCode PrepareHotlinkModules(const TavroBuildingData& building,
                                           const GS::HashTable<GS::UniString, double>& storyHeights,
                                           GS::Array<PreparedModule>& prepared, const TavroSpaceData* spaces);

    // Inside the caller's undoable command: one instance per unit. `instances`, when given, gets
    // the instance of each placed unit.
    static GSErrCode PlaceHotlinkInstances(const GS::Array<PreparedModule>& prepared,
                                           const GS::HashTable<GS::UniString, short>& storyFloors,
                                           HotlinkedUnitSet& hotlinkedUnits, Int32& placedCount,
                                           GS::HashTable<GS::UniString, API_Guid>* instances = nullptr);

    // After a failed placement step: `hotlinkedUnits` becomes the units whose instance the model
    // still holds (the host may have kept the step or rolled it back).
    static void KeepUnitsStillPlaced(const GS::HashTable<GS::UniString, API_Guid>& instances,
                                     HotlinkedUnitSet& hotlinkedUnits);

    // The instance matrix of a unit: its transform's first three rows, x and y translations in
    // metres, no z translation (the floor places it).
    static API_Tranmat InstanceTransformation(const TavroTransform& transform);

    // Whether nodes were made (and not deleted) since the last reset.
    static bool HasTrackedNodes();
    // Inside the caller's undoable command: deletes the tracked nodes, and with them their
    // instances. The deleted ones are no longer tracked; their files are, for Cleanup to remove.
    static void DeleteImportNodes();
    // Forgets the tracked nodes, files and folder; nodes and files stay.
    static void ResetState();
    // Deletes the tracked nodes and their files, then resets. Outside any undoable command: each
    // node is deleted in an undoable command of its own. A file is removed only when it is a module
    // file directly in this project's module folder (the one GetModuleDirectory gives now, or this
    // session's temporary one) and no node that stays links it.
    static void Cleanup();
    // As Cleanup, and also deletes every other node named with the prefix and then, under the same
    // rule, its file.
    static void PreImportCleanup();

    static GSErrCode GetModuleDirectory(GS::UniString& directory);
    static GSErrCode CreateModuleFilePath(const GS::UniString& templateId, IO::Location& file);

private:
    // The temporary elements of one group, made from its first unit in the unit's own frame.
    static GSErrCode CreateTemplateElements(const TavroBuildingData& building, const TavroUnit& unit,
                                            double storyHeight, TemplateElements& record,
                                            const TavroSpaceData* spaces);
};

} // namespace Tavro::Builders
