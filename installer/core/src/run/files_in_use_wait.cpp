/*
 * Holds a run back until the given search finds no held file, putting each non-empty result to the
 * interaction; 0 lets the run go on, another value is the exit code that ends it.
 */
#include "files_in_use_wait.h"

#include "moravel/journal.h"
#include "platform/exit_code.h"

namespace moravel {

int WaitForFilesInUse(const std::function<std::vector<HeldFile>()>& find, UpgradeInteraction& interaction,
                      Journal* journal) {
    for (;;) {
        const std::vector<HeldFile> held = find();
        if (held.empty()) return 0;
        const std::string message = FilesInUseMessage(held);
        const FilesInUseAnswer answer = interaction.AskAboutFilesInUse(message);
        // The search runs afresh, so files freed or newly taken meanwhile count.
        if (answer == FilesInUseAnswer::Retry) continue;
        // Any answer other than Retry or Cancel ends as busy.
        const bool cancelled = answer == FilesInUseAnswer::Cancel;
        // The box has shown the message already; a run without one says it now.
        if (!cancelled) {
            interaction.ShowMessage(message, MessageKind::Error);
        } else if (journal != nullptr) {
            journal->Message(message, MessageKind::Error);
        }
        if (journal != nullptr) {
            for (const HeldFile& one : held) journal->Line("busy " + HeldFileText(one));
        }
        return cancelled ? platform::kExitCancelled : platform::kExitBusy;
    }
}

}  // namespace moravel
