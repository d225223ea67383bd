/*
 * Writes the head of a run's journal and the account of an earlier run that was put back. An empty
 * recovery target means nothing was put back, and then nothing is written.
 */
#include "moravel/journal_results.h"

#include "platform/encoding.h"

namespace moravel {

void BeginRunJournal(Journal* journal, const std::string& packageFolder, const std::string& targetFolder) {
    // Null stands for a run without a journal.
    if (journal == nullptr) return;
    journal->Begin(packageFolder);
    journal->Target(targetFolder);
}

void WriteRecovery(Journal& journal, const Recovery& recovery) {
    if (recovery.target.empty()) return;
    journal.Line("recovered " + platform::AnsiToUtf8(recovery.target) +
                 ": a run killed before it ended was put back as before it");
    for (const std::string& name : recovery.restoredNames) journal.Line("put back " + platform::AnsiToUtf8(name));
}

// Gives the recovery a journal of its own, from Begin to End; the target is tested first so that
// no file is created when there was no recovery.
void JournalRecovery(const std::string& packageFolder, const Recovery& recovery) {
    if (recovery.target.empty()) return;
    Journal journal;
    if (!journal.Begin(packageFolder)) return;
    WriteRecovery(journal, recovery);
    journal.End("put back");
}

}  // namespace moravel
