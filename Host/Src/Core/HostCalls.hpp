#pragma once

#include "Definitions.hpp"

#include <string>
#include <vector>

// Every host call of the stand-in enters here: it is recorded, and it fails when the driver
// asked for that call to fail.
namespace HostCalls {

// Records the call and returns the injected error code for it, or NoError.
GSErrCode Enter(const char* name);

void FailNth(const std::string& name, int nth, GSErrCode code);
int Count(const std::string& name);
std::vector<std::string> Log();
void Reset();

} // namespace HostCalls
