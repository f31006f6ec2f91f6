#pragma once

#include "ACAPinc.h"

// The table through which the host reaches a loaded add-on.
constexpr Int32 AddOnInterfaceFormat = 1;

struct AddOnExports {
    API_AddonType (*checkEnvironment)(API_EnvirParams*) = nullptr;
    GSErrCode (*registerInterface)() = nullptr;
    GSErrCode (*initialize)() = nullptr;
    GSErrCode (*freeData)() = nullptr;
    const void* resources = nullptr; // the add-on's compiled resource table
};

using GetExportedFuncAddrsProc = GSErrCode(Int32 format, GSPtr exports);
using SetImportedFuncAddrsProc = GSErrCode(Int32 format, GSConstPtr imports);

extern "C" {
GSErrCode GetExportedFuncAddrs(Int32 format, GSPtr exports);
GSErrCode SetImportedFuncAddrs(Int32 format, GSConstPtr imports);
}
