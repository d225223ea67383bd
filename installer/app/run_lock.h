#pragma once
// One run of Moravel at a time. Every start that may change something (the dialog, "/silent",
// "/undo") takes the lock before it touches anything: the recovery of a killed run and the
// empty-folder block act only under it, so a run still copying is never taken for a killed one.
// "/preview" and "/check" change nothing and take none.

// Takes the lock and holds it until the program ends; the system drops it however the program
// ends. `waitSeconds`: how long to wait while another Moravel holds it (0: not at all). False
// when it stayed held: the caller says kTextAnotherRun and ends with platform::kExitBusy, having changed
// nothing. When no lock can be made at all (no state folder), the start goes on without one.
bool TakeRunLock(int waitSeconds = 0);
