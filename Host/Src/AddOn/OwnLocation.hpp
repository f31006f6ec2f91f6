#pragma once

#include <string>

// What ACAPI_GetOwnLocation answers: the path a test set, else the loaded add-on's file.
namespace OwnLocation {

void SetLoadedFile(const std::string& path);
const std::string& LoadedFile();
void SetOverride(const std::string& path);
// Forgets the test's path (the loaded add-on's file stays).
void Reset();
// Empty when neither is known.
std::string Path();

} // namespace OwnLocation
