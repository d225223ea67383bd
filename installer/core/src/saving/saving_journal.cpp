/*
 * Writes one journal for an undo and another for a recovery that failed, each under its own tag.
 * Both callers build a path, begin the journal, write their lines and close it with an outcome. An
 * empty path, given when there is no default folder or it cannot be created, makes the whole call
 * do nothing, and the caller is not told.
 */
#include "moravel/saving_journal.h"

#include <ctime>
#include <string_view>

#include "moravel/journal.h"
#include "moravel/journal_place.h"
#include "platform/encoding.h"
#include "platform/folder_tree.h"
#include "moravel/upgrade_run.h"

namespace moravel {

namespace {

// A new journal in the default place, its name tagged; not begun when there is no such place.
bool BeginTaggedJournal(Journal& journal, const std::string& packageFolder) {
    return journal.Path().empty() ? false : journal.Begin(packageFolder);
}

std::string TaggedJournalPath(std::string_view tag) {
    const std::string folder = DefaultJournalFolder();
    if (folder.empty() || !platform::CreateFolderPath(folder, platform::FolderAccess::kPrivate)) return {};
    return NewJournalPath(folder, std::time(nullptr), tag);
}

// A line end at the very end adds no empty line: "a\nb\n" gives "a" and "b", since start then
// equals the size. Without a last line end the count passed to substr runs past the text and is
// cut to what remains.
void Lines(Journal& journal, std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        journal.Line(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

}  // namespace

void JournalUndo(const std::string& packageFolder, const UndoResult& result) {
    Journal journal(TaggedJournalPath("-undo"));
    if (!BeginTaggedJournal(journal, packageFolder)) return;
    if (!result.target.empty()) journal.Target(result.target);
    if (result.recovered) {
        journal.Line("recovered " + platform::AnsiToUtf8(*result.recovered) +
                     ": a run killed before it ended was put back as before it");
    }
    Lines(journal, result.text);
    // After a recovery that worked, Undo has emptied this list, so these names are the undo's own.
    for (const std::string& name : result.restoredNames) journal.Line("put back " + platform::AnsiToUtf8(name));
    const std::string_view outcome = result.exitCode == platform::kExitDone      ? "undone"
                                     : result.exitCode == platform::kExitRefused ? "refused"
                                     : result.exitCode == platform::kExitFailed  ? "failed"
                                                                       : "nothing to undo";
    journal.End(outcome, result.exitCode);
}

void JournalRecoveryProblem(const std::string& packageFolder, const std::string& problem) {
    Journal journal(TaggedJournalPath("-recovery"));
    if (!BeginTaggedJournal(journal, packageFolder)) return;
    journal.Line("recovery failed: " + problem);
    journal.End("not put back");
}

}  // namespace moravel
