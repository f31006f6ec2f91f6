/*
 * Connects the host to one add-on by exchanging function tables with it, then forwards the host's
 * calls through the table it received. Open and Linked both go through Connect, but only Open has
 * a module to unload and a file to publish. CheckEnvironment hands `envir` to the add-on, so it
 * has to run before Name and Description are read. The add-on's resources and file are shared
 * state, which the destructor takes back.
 */
#include "LoadedAddOn.hpp"

#include "AddOn/OwnLocation.hpp"
#include "AddOn/OwnResources.hpp"

#include <filesystem>

#include <dlfcn.h>

namespace HostDriver {

std::unique_ptr<LoadedAddOn> LoadedAddOn::Open(const std::string& path, std::string* error) {
    // RTLD_NOW makes an unresolved function fail here and not in the middle of a later call;
    // RTLD_LOCAL keeps the add-on's symbols out of modules loaded afterwards.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        if (error != nullptr)
            *error = dlerror();
        return nullptr;
    }
    auto getExports = reinterpret_cast<GetExportedFuncAddrsProc*>(dlsym(module, "GetExportedFuncAddrs"));
    auto setImports = reinterpret_cast<SetImportedFuncAddrsProc*>(dlsym(module, "SetImportedFuncAddrs"));
    if (getExports == nullptr || setImports == nullptr) {
        if (error != nullptr)
            *error = path + " is not an add-on: GetExportedFuncAddrs or SetImportedFuncAddrs is missing";
        // No LoadedAddOn owns the module yet, so it is closed by hand. Once Connect has it, the
        // destructor does this.
        dlclose(module);
        return nullptr;
    }
    std::unique_ptr<LoadedAddOn> addOn = Connect(module, getExports, setImports, error);
    if (addOn) {
        // The path is made absolute so that it still holds after a change of working directory:
        // "out/../a.so" opened in /w is kept as /w/a.so.
        addOn->file = std::filesystem::absolute(path).lexically_normal().string();
        OwnLocation::SetLoadedFile(addOn->file);
    }
    return addOn;
}

std::unique_ptr<LoadedAddOn> LoadedAddOn::Linked(GetExportedFuncAddrsProc* getExports, std::string* error) {
    return Connect(nullptr, getExports, nullptr, error);
}

std::unique_ptr<LoadedAddOn> LoadedAddOn::Connect(void* module, GetExportedFuncAddrsProc* getExports,
                                                  SetImportedFuncAddrsProc* setImports, std::string* error) {
    std::unique_ptr<LoadedAddOn> addOn(new LoadedAddOn());
    addOn->module = module;
    GSErrCode err = getExports(AddOnInterfaceFormat, &addOn->exports);
    if (err == NoError && setImports != nullptr)
        err = setImports(AddOnInterfaceFormat, nullptr);
    // A table without checkEnvironment is refused even when both calls succeeded; the message then
    // shows error 0.
    if (err != NoError || addOn->exports.checkEnvironment == nullptr) {
        if (error != nullptr)
            *error = "the add-on refused the interface (error " + std::to_string(err) + ")";
        return nullptr; // the destructor closes the module
    }
    OwnResources::Set(addOn->exports.resources);
    return addOn;
}

// Shared entries are cleared only while they are still this add-on's, so one connected later keeps
// its own. The module is closed last, because the exports come from it.
LoadedAddOn::~LoadedAddOn() {
    if (OwnResources::Get() == exports.resources)
        OwnResources::Set(nullptr);
    if (!file.empty() && OwnLocation::LoadedFile() == file)
        OwnLocation::SetLoadedFile(std::string());
    if (module != nullptr)
        dlclose(module);
}

API_AddonType LoadedAddOn::CheckEnvironment() {
    return exports.checkEnvironment(&envir);
}
GSErrCode LoadedAddOn::RegisterInterface() {
    return exports.registerInterface();
}
GSErrCode LoadedAddOn::Initialize() {
    return exports.initialize();
}
GSErrCode LoadedAddOn::FreeData() {
    return exports.freeData();
}

} // namespace HostDriver
