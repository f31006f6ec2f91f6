#pragma once

// What the host's library manager depends on beyond the project: whether a plan is open.
namespace LibraryManagerState {

// Without a plan the host refuses to make a library manager.
void SetNoPlan(bool noPlan);
bool NoPlan();
void Reset();

} // namespace LibraryManagerState
