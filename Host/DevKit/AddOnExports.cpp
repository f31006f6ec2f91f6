/*
 * Hands the host the add-on's entry points and resource table by filling a table the host
 * supplies. Both functions answer a format other than AddOnInterfaceFormat with APIERR_BADPARS.
 */
#include "AddOnInterface.h"
#include "ResourceTable.h"

extern "C" __attribute__((visibility("default"))) GSErrCode GetExportedFuncAddrs(Int32 format, GSPtr exports) {
    // Checked before the cast, so a table of another layout is never written to.
    if (format != AddOnInterfaceFormat || exports == nullptr)
        return APIERR_BADPARS;
    auto* table = static_cast<AddOnExports*>(exports);
    table->checkEnvironment = CheckEnvironment;
    table->registerInterface = RegisterInterface;
    table->initialize = Initialize;
    table->freeData = FreeData;
    table->resources = &TavroAddOnResourceTable;
    return NoError;
}

extern "C" __attribute__((visibility("default"))) GSErrCode SetImportedFuncAddrs(Int32 format, GSConstPtr) {
    // The host's functions are linked directly; only the interface version is checked.
    return format == AddOnInterfaceFormat ? NoError : APIERR_BADPARS;
}
