#pragma once

// Empties every cache that belongs to one project (attribute, category and library indices, the
// import settings and the stored room), in their reset order. Call it whenever the project changes.
void ResetProjectCaches();
