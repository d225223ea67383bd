/*
 * Writes the journal of one run as lines of text, to a chosen path or a new file in the default
 * folder. Begin must come first: it opens the file and writes the head. The calls in between add
 * records, and End writes the outcome and closes the file. They all go through Line, which does
 * nothing without an open file, so callers can go on after a failed Begin.
 */
#include "moravel/journal.h"

#include <ctime>

#include "moravel/journal_place.h"
#include "platform/encoding.h"
#include "platform/folder_tree.h"
#include "platform/path.h"

namespace moravel {

namespace {

std::string Shown(const std::string& ansiPath) { return platform::AnsiToUtf8(platform::NativePath(ansiPath)); }

}  // namespace

Journal::Journal(std::string chosenPath) : path_(std::move(chosenPath)) {}

Journal::~Journal() {
    // The file is still open here only when End was not called: such a journal has no outcome or
    // end line.
    if (file_ != nullptr) std::fclose(file_);
}

bool Journal::Begin(const std::string& packageFolder) {
    // A second call must not reopen the path, since "wb" would empty the journal; it only tells
    // whether writing has worked so far.
    if (begun_) return !failed_;
    begun_ = true;
    const std::time_t start = std::time(nullptr);
    if (path_.empty()) {
        const std::string folder = DefaultJournalFolder();
        if (!folder.empty() && platform::CreateFolderPath(folder)) path_ = NewJournalPath(folder, start);
    }
    // Binary: the lines end in LF on every system, as the text is written.
    file_ = path_.empty() ? nullptr : std::fopen(path_.c_str(), "wb");
    failed_ = file_ == nullptr;
    Line("Moravel journal");
    Line("start " + JournalTime(start));
    Line("package " + Shown(packageFolder));
    return !failed_;
}

void Journal::Line(std::string_view utf8Text) {
    if (file_ == nullptr) return;
    const std::string line = std::string(utf8Text) + "\n";
    // Flushed line by line: what a killed run did stays on disk.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        failed_ = true;
    }
}

// Empty before Begin and after a failed write or close, so no path is given for a journal that may
// lack lines.
std::string Journal::ShownPath() const { return begun_ && !failed_ ? Shown(path_) : std::string(); }

void Journal::Target(const std::string& targetFolder) { Line("target " + Shown(targetFolder)); }

void Journal::Message(std::string_view utf8Text, MessageKind kind) {
    Line(std::string(kind == MessageKind::Error ? "message error " : "message ") + std::string(utf8Text));
}

void Journal::End(std::string_view outcome, int exitCode) {
    End(std::string(outcome) + ", exit code " + std::to_string(exitCode));
}

void Journal::End(std::string_view outcome) {
    Line("outcome " + std::string(outcome));
    Line("end " + JournalTime(std::time(nullptr)));
    if (file_ != nullptr && std::fclose(file_) != 0) failed_ = true;
    // Makes later Line calls do nothing and keeps the destructor from closing the file twice.
    file_ = nullptr;
}

}  // namespace moravel
