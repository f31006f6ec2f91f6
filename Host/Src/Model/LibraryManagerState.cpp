/*
 * Keeps one process-wide flag, false at start, which Reset clears again.
 */
#include "LibraryManagerState.hpp"

namespace LibraryManagerState {

namespace {
bool noPlan = false;
}

void SetNoPlan(bool value) {
    noPlan = value;
}
bool NoPlan() {
    return noPlan;
}
void Reset() {
    noPlan = false;
}

} // namespace LibraryManagerState
