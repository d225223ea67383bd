#pragma once
// The journal: a plain-text record of one run of Moravel, UTF-8 with LF line ends, written line
// by line as the run goes, so that a run that stops half-way leaves what it did so far.
#include <cstdio>
#include <string>
#include <string_view>

#include "moravel/upgrade_interaction.h"

namespace moravel {

class Journal {
public:
    // `chosenPath`: the file the user named (it is replaced); empty: a new file in the default
    // folder, named after the start time (see journal_place.h).
    explicit Journal(std::string chosenPath = {});
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Opens the file and writes the first lines: the start time and the package. Lines given
    // before Begin are dropped (a dialog that was only refused keeps no journal). False when the
    // file cannot be written; the run goes on without it.
    bool Begin(const std::string& packageFolder);
    bool Begun() const { return begun_; }
    // True once a line could not be written (or the file could not be opened).
    bool Failed() const { return failed_; }
    // The file's path (active code page), known after Begin.
    const std::string& Path() const { return path_; }
    // The path as messages name it (UTF-8, the system's separators); empty when the journal was
    // not begun or could not be written.
    std::string ShownPath() const;

    void Target(const std::string& targetFolder);  // active code page
    void Message(std::string_view utf8Text, MessageKind kind);
    void Line(std::string_view utf8Text);
    // The last lines: the outcome with the exit code, and the end time.
    void End(std::string_view outcome, int exitCode);
    // The same for a record that is not the program's run (a killed run put back at start).
    void End(std::string_view outcome);

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool begun_ = false;
    bool failed_ = false;
};

// The interaction of a run that also keeps its messages in the journal (when there is one).
class JournalingInteraction : public UpgradeInteraction {
public:
    JournalingInteraction(UpgradeInteraction& inner, Journal* journal) : inner_(inner), journal_(journal) {}
    void ShowMessage(std::string_view utf8Text, MessageKind kind) override {
        if (journal_ != nullptr) journal_->Message(utf8Text, kind);
        inner_.ShowMessage(utf8Text, kind);
    }
    void BeginBusy() override { inner_.BeginBusy(); }
    void EndBusy() override { inner_.EndBusy(); }
    void ShowProgress(std::string_view utf8Status) override { inner_.ShowProgress(utf8Status); }  // not recorded
    // The run records the files itself, once, when it gives up on them.
    FilesInUseAnswer AskAboutFilesInUse(std::string_view utf8Text) override {
        return inner_.AskAboutFilesInUse(utf8Text);
    }

private:
    UpgradeInteraction& inner_;
    Journal* journal_;
};

}  // namespace moravel
