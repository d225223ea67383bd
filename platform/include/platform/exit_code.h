#pragma once
// Exit codes of both programs, so that unattended runs can tell how a run ended. One definition
// for the dialog framework and for the program cores, which know nothing of the framework.

namespace platform {

enum ExitCode : int {
    kExitDone = 0,       // the job finished without a failure
    kExitCancelled = 1,  // the user cancelled
    kExitBadUsage = 2,   // bad command line or bad dialog script
    kExitRefused = 3,    // refused before anything was changed (also: the dialog could not be shown)
    kExitFailed = 4,     // the job ran and something failed
    kExitBusy = 5,       // another run was going on: nothing was changed; try again later
};

}  // namespace platform
