// The project's libraries (the embedded one) and the library manager's objects.

#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"
#include "LibraryManagerState.hpp"
#include "Project.hpp"
#include "ProjectFile/LibraryParts.hpp"

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kCopyCall = "ACAPI_LibraryManagement_CopyFilesIntoLibrary";

std::string PathOf(const IO::Location& location) {
    return Model::Utf8Text(location.ToDisplayText());
}

// A file to copy and, for a library-part file, the part it holds.
struct Copy {
    std::filesystem::path source;
    std::filesystem::path target;
    // Decided by the extension alone; part is filled only when this is set.
    bool isPart = false;
    Model::LibraryPart part;
};

// Checks every file before anything is copied, so that a failing call changes nothing.
GSErrCode PlanCopies(const std::string& folder, const GS::Array<IO::Location>& files, bool overwrite,
                     std::vector<Copy>* copies) {
    for (UIndex i = 0; i < files.GetSize(); ++i) {
        Copy copy;
        copy.source = PathOf(files[i]);
        std::string name = copy.source.filename().string();
        if (GSErrCode err = HostCalls::KeyFault(kCopyCall, name))
            return Model::Journal::Refuse(kCopyCall, err, "copying \"" + name + "\" failed");
        std::error_code error;
        if (name.empty() || !std::filesystem::is_regular_file(copy.source, error))
            return Model::Journal::Refuse(kCopyCall, APIERR_BADPARS, "no file " + copy.source.string());
        copy.target = std::filesystem::path(folder) / name;
        if (!overwrite && std::filesystem::exists(copy.target, error))
            continue; // kept as it is
        copy.isPart = copy.source.extension() == ".gsm";
        std::string why;
        if (copy.isPart && !ProjectFile::ReadLibraryPartFile(copy.source.string(), &copy.part, &why))
            return Model::Journal::Refuse(kCopyCall, APIERR_BADPARS,
                                          "not a library-part file " + copy.source.string() + ": " + why);
        copies->push_back(copy);
    }
    return NoError;
}

} // namespace

GSErrCode ACAPI_LibraryManagement_GetLibraries(GS::Array<API_LibraryInfo>* libraries,
                                               Int32* embeddedLibraryIndex) {
    if (libraries == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_LibraryManagement_GetLibraries"))
        return err;
    libraries->Clear();
    std::string folder = Model::TheProject().embeddedLibrary.Folder();
    if (folder.empty())
        return NoError;
    API_LibraryInfo info;
    info.location = IO::Location(GS::UniString(folder.c_str(), CC_UTF8));
    info.name = GS::UniString("Embedded Library");
    info.libraryType = API_EmbeddedLibrary;
    info.available = true;
    libraries->Push(info);
    if (embeddedLibraryIndex != nullptr)
        *embeddedLibraryIndex = 0;
    return NoError;
}

GSErrCode ACAPI_LibraryManagement_CopyFilesIntoLibrary(const IO::Location* targetFolderLocationInLibrary,
                                                       const GS::Array<IO::Location>* filesToCopy,
                                                       const bool* overwriteIfExists) {
    if (GSErrCode err = HostCalls::Enter(kCopyCall))
        return err;
    if (targetFolderLocationInLibrary == nullptr || filesToCopy == nullptr)
        return Model::Journal::Refuse(kCopyCall, APIERR_BADPARS, "no folder or no file list");
    const GS::Array<IO::Location>& files = *filesToCopy;
    const bool overwrite = overwriteIfExists != nullptr && *overwriteIfExists;
    Model::Project& project = Model::TheProject();
    std::string target = PathOf(*targetFolderLocationInLibrary);
    std::error_code error;
    if (!project.embeddedLibrary.Holds(target) || !std::filesystem::is_directory(target, error))
        return Model::Journal::Refuse(kCopyCall, APIERR_BADPARS,
                                      "not a folder of a loaded library: " + target);
    std::vector<Copy> copies;
    if (GSErrCode err = PlanCopies(target, files, overwrite, &copies))
        return err;
    for (Copy& copy : copies) {
        if (!std::filesystem::copy_file(copy.source, copy.target,
                                        std::filesystem::copy_options::overwrite_existing, error))
            return Model::Journal::Refuse(kCopyCall, APIERR_GENERAL, "cannot write " + copy.target.string());
        if (copy.isPart) {
            copy.part.file = copy.target.string();
            project.library.Put(std::move(copy.part));
        }
    }
    return NoError;
}

GSErrCode ACAPI_LibraryManagement_OverwriteLibPart(bool overwrite) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_LibraryManagement_OverwriteLibPart"))
        return err;
    // Only stores the switch in the project; CopyFilesIntoLibrary goes by its own overwrite
    // argument.
    Model::TheProject().overwriteLibParts = overwrite;
    return NoError;
}

namespace ACAPI::Library {

namespace {

template <class T> Result<T> Failed(GSErrCode code, const char* text) {
    return Result<T>::Err(Error(code, text));
}

} // namespace

Result<IO::Location> Library::GetLocation() const {
    if (GSErrCode err = HostCalls::Enter("ACAPI::Library::Library::GetLocation"))
        return Failed<IO::Location>(err, "The library's location cannot be read.");
    std::string folder = listIndex == 0 ? Model::TheProject().embeddedLibrary.Folder() : std::string();
    if (folder.empty())
        return Failed<IO::Location>(APIERR_GENERAL, "The library is not loaded.");
    return Result<IO::Location>::Ok(IO::Location(GS::UniString(folder.c_str(), CC_UTF8)));
}

Result<Library> LibraryManager::GetEmbeddedLibrary() const {
    if (GSErrCode err = HostCalls::Enter("ACAPI::Library::LibraryManager::GetEmbeddedLibrary"))
        return Failed<Library>(err, "The embedded library cannot be read.");
    if (Model::TheProject().embeddedLibrary.Folder().empty())
        return Failed<Library>(APIERR_GENERAL, "The project has no embedded library.");
    return Result<Library>::Ok(Library(0));
}

Result<LibPart> LibraryManager::GetLibPartByName(const GS::UniString& name) const {
    if (GSErrCode err =
            HostCalls::Enter("ACAPI::Library::LibraryManager::GetLibPartByName", Model::Utf8Text(name)))
        return Failed<LibPart>(err, "The library part cannot be read.");
    Int32 libInd = Model::TheProject().library.FindByName(name);
    if (libInd == 0)
        return Failed<LibPart>(APIERR_BADNAME, "No library part of that name.");
    return Result<LibPart>::Ok(LibPart(libInd));
}

Result<Int32> LibraryManager::GetLibIndOfLibPart(const LibPart& part) const {
    if (GSErrCode err = HostCalls::Enter("ACAPI::Library::LibraryManager::GetLibIndOfLibPart"))
        return Failed<Int32>(err, "The library index cannot be read.");
    // The index in the LibPart was taken earlier, and the project's catalogue may be a different
    // one since, so it is checked again.
    if (!Model::TheProject().library.HasIndex(part.libInd))
        return Failed<Int32>(APIERR_BADINDEX, "The library part is not loaded.");
    return Result<Int32>::Ok(part.libInd);
}

Result<LibraryManager> GetLibraryManager() {
    if (GSErrCode err = HostCalls::Enter("ACAPI::Library::GetLibraryManager"))
        return Failed<LibraryManager>(err, "Library Manager cannot be initialised.");
    if (LibraryManagerState::NoPlan())
        return Failed<LibraryManager>(APIERR_NOPLAN, "Library Manager cannot be initialised without plan.");
    return Result<LibraryManager>::Ok(LibraryManager());
}

} // namespace ACAPI::Library
