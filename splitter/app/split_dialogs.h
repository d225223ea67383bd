#pragma once
// The split run's moments with the user: the file-open dialog when the input cannot be opened,
// the list of the program files it created (followed by a message with the split's warnings, when
// it had any), and the message when an output could not be written or the outputs do not merge
// back into the input.
// It remembers how the run ended for the program's exit code.
#include <string>
#include <vector>

#include "tesslin/engine.h"

class SplitDialogs : public tesslin::SplitInteraction {
public:
    bool PickInputFile(std::string& path) override;
    void ReportWarnings(const std::vector<std::string>& warnings) override { warnings_ = warnings; }
    void ShowFileList(tesslin::CFifo& fileList) override;
    void ReportWriteFailure(const std::string& path) override;
    void ReportProofFailure(const std::string& path) override;

    // An output could not be written, or the outputs do not merge back into the input.
    bool Failed() const { return failed_; }

private:
    bool failed_ = false;
    std::vector<std::string> warnings_;
};
