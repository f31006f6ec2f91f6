#include "Builders/FurnitureLibraryManager.hpp"

#include "Builders/BuilderUtils.hpp"
#include "Builders/EmbeddedLibrary.hpp"
#include "Builders/FurniturePartName.hpp"
#include "Builders/FurniturePartWriter.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

#include "BuiltInLibrary.hpp"
#include "HashTable.hpp"
#include "Location.hpp"

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("FurnitureLibraryManager");
const GS::UniString kFallbackFile("Tavro Furniture.gsm");

GS::HashTable<GS::UniString, Int32> templateIndices;
FurniturePartNames partNames;
// Kept apart from the index because 0 is also a valid answer to remember: it means that loading
// was tried and failed.
bool fallbackLoaded = false;
Int32 fallbackIndex = 0;

// The folder "Tavro Furniture" of the embedded library; false when it cannot be had.
bool FurnitureFolder(IO::Location& folder) {
    GS::Array<API_LibraryInfo> libraries;
    Int32 embedded = -1;
    // The index starts at -1 and is tested for being negative before the cast, which would turn -1
    // into a huge unsigned number. The last test keeps the array access below within bounds.
    if (ACAPI_LibraryManagement_GetLibraries(&libraries, &embedded) != NoError || embedded < 0 ||
        static_cast<USize>(embedded) >= libraries.GetSize())
        return false;
    folder = libraries[embedded].location;
    return folder.AppendToLocal(IO::Name(GS::UniString("Tavro Furniture"))) == NoError;
}

// The identifier text of the built-in general object part, with a null revision.
GS::UniString ParentIdentifier() {
    const BL::UnID id = BL::BuiltInLibraryMainGuidContainer::GetInstance().GetUnIDWithNullRevGuid(
        BL::BuiltInLibPartID::GeneralObjectLibPart);
    return id.GetMainGuid().ToUniString() + "-" + id.GetRevGuid().ToUniString();
}

} // namespace

Int32 FurnitureLibraryManager::GetLibraryIndexForTemplate(const FurnitureTemplate& furnitureTemplate) {
    Int32 index = 0;
    // Get succeeds for a stored 0 too, so a template whose part could not be made is answered with
    // 0 straight away.
    if (templateIndices.Get(furnitureTemplate.id, &index))
        return index;
    index = CreateLibraryPartForTemplate(furnitureTemplate);
    templateIndices.Put(furnitureTemplate.id, index);
    return index;
}

Int32 FurnitureLibraryManager::GetFallbackLibraryIndex() {
    // The flag is set whatever the load returns, so a missing fallback costs one attempt and not
    // one for each object.
    if (!fallbackLoaded) {
        fallbackIndex = LoadFallbackFurniture();
        fallbackLoaded = true;
    }
    return fallbackIndex;
}

Int32 FurnitureLibraryManager::CreateLibraryPartForTemplate(const FurnitureTemplate& furnitureTemplate) {
    const GS::UniString name = partNames.NameFor(furnitureTemplate.id, furnitureTemplate.name);
    Logger::Info(kTag, "Creating library part: " + name);

    IO::Location folder;
    if (!FurnitureFolder(folder)) {
        Logger::Warning(kTag, "Failed to get embedded library location");
        return 0;
    }
    // An existing folder is fine; a folder that cannot be made fails the save.
    IO::fileSystem.CreateFolder(folder, IO::FileSystem::DontFailWhenAccessDenied);

    double width = 0.0, depth = 0.0;
    ComputeTemplateSize(furnitureTemplate.shape2d, width, depth);
    const double a = width / 1000.0;
    const double b = depth / 1000.0;
    Logger::Debug(kTag, GS::UniString::Printf("  Dimensions: A=%.4f B=%.4f (meters), shapes=%d", a, b,
                                              static_cast<int>(furnitureTemplate.shape2d.GetSize())));

    auto libPart = ClearedRecord<API_LibPart>();
    libPart.typeID = APILib_ObjectID;
    libPart.isPlaceable = true;
    libPart.isTemplate = false;
    libPart.location = &folder;
    CopyToUniField(libPart.docu_UName, API_UniLongNameLen, name);
    CopyToCharField(libPart.parentUnID, API_UnIDLen, ParentIdentifier(), CC_Default);

    ACAPI_LibraryManagement_OverwriteLibPart(true);
    GSErrCode err = ACAPI_LibraryPart_Create(&libPart);
    ACAPI_LibraryManagement_OverwriteLibPart(false);
    if (err != NoError) {
        Logger::Warning(kTag, GS::UniString::Printf("ACAPI_LibraryPart_Create failed: 0x%08X",
                                                    static_cast<unsigned>(err)));
        return 0;
    }

    const int edges = WriteFurnitureSections(libPart, furnitureTemplate, a, b);

    err = ACAPI_LibraryPart_Save(&libPart);
    if (err != NoError) {
        Logger::Warning(
            kTag, GS::UniString::Printf("ACAPI_LibraryPart_Save failed: 0x%08X", static_cast<unsigned>(err)));
        return 0;
    }

    Int32 index = FindLibraryIndexByName(name + ".gsm");
    if (index <= 0)
        index = FindLibraryIndexByName(name);
    if (index <= 0)
        index = libPart.index;
    if (index <= 0) {
        Logger::Warning(kTag, "Failed to get library index after saving: " + name);
        return 0;
    }
    Logger::Info(kTag, GS::UniString::Printf("Created library part '%T' with index %d (%d edges)",
                                             name.ToPrintf(), index, edges));
    return index;
}

Int32 FurnitureLibraryManager::LoadFallbackFurniture() {
    // A failure at any step of finding the file ends here with the same warning; the step itself
    // is not logged.
    const EmbeddedLibrary::PartFile part = EmbeddedLibrary::PartFileBesideAddOn(kFallbackFile);
    if (!part.outcome.Ok()) {
        Logger::Warning(kTag, "Failed to get plugin directory");
        return 0;
    }
    const GSErrCode err = CopyIntoEmbeddedLibrary(part.file);
    if (err != NoError) {
        Logger::Warning(kTag, GS::UniString::Printf(
                                  "Failed to copy Tavro Furniture.gsm from %T (error: 0x%08X)",
                                  EmbeddedLibrary::PathOf(part.file).ToPrintf(), static_cast<unsigned>(err)));
        return 0;
    }
    // The copy reports only success or failure, so the index has to come from a separate lookup by
    // the file's name.
    const Int32 index = FindLibraryIndexByName(kFallbackFile);
    if (index > 0)
        Logger::Info(kTag, GS::UniString::Printf("Loaded Tavro Furniture.gsm with library index: %d", index));
    else
        Logger::Warning(kTag, "Failed to get library index for Tavro Furniture.gsm after copying");
    return index;
}

GSErrCode FurnitureLibraryManager::CopyIntoEmbeddedLibrary(const IO::Location& file) {
    // Dropping the step loses no failure, because a failed outcome always has a code other than
    // NoError.
    return EmbeddedLibrary::CopyIntoEmbeddedLibrary(file).code;
}

Int32 FurnitureLibraryManager::FindLibraryIndexByName(const GS::UniString& name) {
    // A refused lookup leaves 0, and a negative index is turned into 0 as well, so callers need
    // only test for a value above 0.
    const Int32 index = EmbeddedLibrary::FindLibraryIndexByName(name).index;
    return index > 0 ? index : 0;
}

// All four variables must be reset together. If fallbackLoaded stayed true,
// GetFallbackLibraryIndex would go on returning the 0 set here without loading the part again.
void FurnitureLibraryManager::InvalidateCache() {
    templateIndices.Clear();
    partNames.Clear();
    fallbackIndex = 0;
    fallbackLoaded = false;
    Logger::Debug(kTag, "Cache invalidated");
}

} // namespace Tavro::Builders
