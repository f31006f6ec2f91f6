#pragma once

#include "Definitions.hpp"

#include <string>
#include <vector>

// Every host call of the stand-in enters here: it is recorded, and it fails when the driver
// asked for that call to fail.
namespace HostCalls {

// Records the call and returns the injected error code for it, or NoError.
GSErrCode Enter(const char* name);
// The same for a call about one thing (an element's identifier as text, a name): it also fails
// when the driver made every call of that name about that key fail.
GSErrCode Enter(const char* name, const std::string& key);

// The code the driver made every call of `name` about `key` fail with, or NoError; for a call
// about several things, after Enter. Nothing is recorded.
GSErrCode KeyFault(const char* name, const std::string& key);

void FailNth(const std::string& name, int nth, GSErrCode code);
// Every later call of `name` about `key` fails with `code` (until Reset).
void FailForKey(const std::string& name, const std::string& key, GSErrCode code);
int Count(const std::string& name);
std::vector<std::string> Log();
void Reset();

} // namespace HostCalls
