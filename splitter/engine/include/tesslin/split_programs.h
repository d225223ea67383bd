#pragma once
// Splitting an NC file by program number, in one writing pass (after one that only reads to name
// the outputs and find the warnings, split_plan.h): each program goes into a file of its own
// beside the input (name part "_O%04d"), framed by textBefore and textAfter; what lies outside the
// programs goes into the remainder file (name part "_etc"), where each program start leaves the
// line "( INSERT PROGRAM NUMBER = %04d )".
#include <string>
#include <string_view>
#include <vector>

#include "tesslin/fifo.h"
#include "tesslin/split_settings.h"

namespace tesslin {

// The moments in a run where the user takes part.
class SplitInteraction {
public:
    virtual ~SplitInteraction() = default;
    // The input cannot be opened: ask for another file (file-open dialog). True with its full
    // path; false when the user cancels. Asked again as long as the chosen file cannot be opened.
    virtual bool PickInputFile(std::string& path) = 0;
    // The input has been split: show the created program files. `fileList` holds their paths in
    // creation order, each a null-terminated text; take them out with Pop and free each with
    // FreePathText. Returns when the user has closed the list.
    virtual void ShowFileList(CFifo& fileList) = 0;
    // The split is about to write and found what the user should know before the files go to the
    // machine (split_plan.h): one line each, naming the program. Only when there is any; before
    // the file list.
    virtual void ReportWarnings(const std::vector<std::string>& warnings) { (void)warnings; }
    // An output file could not be created or not be written completely (a full disk, a name that
    // is a folder, a pipe or a device, ...), or an output name is one no split writes through (a
    // link, a file with more than one hard link: then before anything is written): `path` names
    // the first such file. The run then ends without the file list.
    virtual void ReportWriteFailure(const std::string& path) { (void)path; }
    // Every file was written, but they do not merge back into the input: `path` names the first
    // file that differs. The run then ends without the file list.
    virtual void ReportProofFailure(const std::string& path) { (void)path; }
};

struct SplitOptions {
    // Merge the written files again and compare them with the input before the run counts as
    // done. Always on in the program; off only to measure what the proof costs.
    bool prove = true;
};

// Frees one path text taken out of the file list.
void FreePathText(void* text);

// True when settings.returnCode or settings.endCode occurs in `line` (exact, case-sensitive;
// an empty code occurs in every line).
bool LineEndsProgram(const SplitSettings& settings, std::string_view line);

// One split run. True when the end of the input was reached, every output was written whole and
// the file list was shown (after ReportWarnings, when there were any); false when the user gave
// up choosing an input file, an output file could not be created or written, or an output name
// writes through to another file (reported through ReportWriteFailure first), or the written
// files do not merge back into the input (reported through ReportProofFailure first).
// settings.inputPath is replaced by the file the user picked, if any.
bool SplitPrograms(SplitSettings& settings, SplitInteraction& interaction, const SplitOptions& options = {});

}  // namespace tesslin
