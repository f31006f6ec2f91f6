#pragma once

// The resource table of the add-on that is loaded now.
namespace OwnResources {

void Set(const void* table);
const void* Get();

} // namespace OwnResources
