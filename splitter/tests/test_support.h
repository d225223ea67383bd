#pragma once
// Files and folders for the engine tests, and a stand-in for the user.
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "tesslin/split_programs.h"

namespace tesslin::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchFolder : public test_support::ScratchFolder {
public:
    ScratchFolder() : test_support::ScratchFolder("tesslin-test-") {}

    std::string PathOf(const std::string& name) const;  // joined with the platform's separator
    std::vector<std::string> Names() const;             // entries, sorted
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
void MakeFolder(const std::string& path);

// Folder of the sample NC files copied beside the test executable.
std::string SamplesFolder();

// What a file written in text mode holds for `text`: every LF as CR LF.
std::string OnDisk(const std::string& text);

// The user of every engine test, fault test and fuzz target: answers the file-open dialog from a
// list and records what the run showed and reported.
class RecordingInteraction : public SplitInteraction {
public:
    std::vector<std::string> answers;  // paths to pick, in order; when none is left, Cancel
    int pickCount = 0;
    bool listShown = false;
    std::vector<std::string> listed;         // texts taken out of the list, oldest first
    std::vector<std::string> writeFailures;  // paths reported as not written
    std::vector<std::string> proofFailures;  // paths reported as not merging back
    std::vector<std::string> warnings;       // as reported before the list

    bool PickInputFile(std::string& path) override;
    void ShowFileList(CFifo& fileList) override;
    void ReportWriteFailure(const std::string& path) override { writeFailures.push_back(path); }
    void ReportProofFailure(const std::string& path) override { proofFailures.push_back(path); }
    void ReportWarnings(const std::vector<std::string>& found) override { warnings = found; }
};

}  // namespace tesslin::test
