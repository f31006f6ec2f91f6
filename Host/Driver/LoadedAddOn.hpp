#pragma once

#include "ACAPinc.h"
#include "AddOnInterface.h"

#include <memory>
#include <string>

namespace HostDriver {

// An add-on as the host holds it: found through its two exports, then driven through the
// four entry points. Destroying it unloads a module that was opened from a file.
class LoadedAddOn {
public:
    // Opens the module file with dlopen; null with a message in *error when that fails.
    static std::unique_ptr<LoadedAddOn> Open(const std::string& path, std::string* error);
    // An add-on linked into this program (unit tests).
    static std::unique_ptr<LoadedAddOn> Linked(GetExportedFuncAddrsProc* getExports, std::string* error);
    ~LoadedAddOn();

    API_AddonType CheckEnvironment();
    GSErrCode RegisterInterface();
    GSErrCode Initialize();
    GSErrCode FreeData();

    const GS::UniString& Name() const { return envir.addOnInfo.name; }
    const GS::UniString& Description() const { return envir.addOnInfo.description; }

private:
    LoadedAddOn() = default;
    static std::unique_ptr<LoadedAddOn> Connect(void* module, GetExportedFuncAddrsProc* getExports,
                                                SetImportedFuncAddrsProc* setImports, std::string* error);

    void* module = nullptr;
    // The module's file, what ACAPI_GetOwnLocation answers while it is loaded.
    std::string file;
    AddOnExports exports;
    API_EnvirParams envir;
};

} // namespace HostDriver
