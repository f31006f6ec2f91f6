#pragma once

#include <string>

// The host's temporary folder: one per host process, made when first needed under the system's
// temporary folder and removed with everything in it when the process exits.
namespace TemporaryPlaces {

// Its path; empty when it cannot be made.
std::string HostFolder();
// A new folder of its own inside it ("<host folder>/<label>-N"); empty when it cannot be made.
std::string NewPlace(const std::string& label);
// Removes a place made by NewPlace with everything in it.
void RemovePlace(const std::string& place);

} // namespace TemporaryPlaces
