#include "tesslin/split_programs.h"

#include <cstring>

#include "path_text.h"
#include "platform/text_file.h"
#include "program_splitter.h"
#include "split_proof.h"
#include "tesslin/output_path.h"
#include "tesslin/split_plan.h"

namespace tesslin {

char* NewPathText(std::string_view path) {
    char* text = new char[path.size() + 1];
    std::memcpy(text, path.data(), path.size());
    text[path.size()] = '\0';
    return text;
}

void FreePathText(void* text) { delete[] static_cast<char*>(text); }

bool LineEndsProgram(const SplitSettings& settings, std::string_view line) {
    return line.find(settings.returnCode) != std::string_view::npos ||
           line.find(settings.endCode) != std::string_view::npos;
}

namespace {

std::vector<const PlannedFile*> PlannedOutputs(const SplitPlan& plan) {
    std::vector<const PlannedFile*> outputs{&plan.remainder};
    for (const PlannedFile& program : plan.programs) outputs.push_back(&program);
    return outputs;
}

}  // namespace

bool SplitPrograms(SplitSettings& settings, SplitInteraction& interaction, const SplitOptions& options) {
    // A first pass names every output: no file is touched before all names are known to be safe
    // to write. It looks for program starts only; where programs end, the split finds as it writes.
    platform::TextFile input;
    SplitPlan plan;
    while (!PlanSplit(settings, plan, PlanDetail::Names) || !input.OpenForRead(settings.inputPath)) {
        std::string picked;
        if (!interaction.PickInputFile(picked)) return false;
        settings.inputPath = picked;
    }
    for (const PlannedFile* output : PlannedOutputs(plan)) {
        if (output->hazard.WritesThrough()) {
            interaction.ReportWriteFailure(output->path);
            return false;
        }
    }
    platform::TextFile remainder;
    const std::string remainderPath = plan.remainder.path;
    if (!remainder.OpenForWrite(remainderPath)) {
        interaction.ReportWriteFailure(remainderPath);
        return false;
    }

    CFifo fileList;
    std::string failedPath;
    platform::TextDigest digest;
    bool digested = false;
    // In input order, as the list gives them: where programs end, then what the names showed.
    std::vector<std::string> warnings;
    {
        ProgramSplitter splitter(settings, input, remainder, fileList);
        digested = options.prove && splitter.DigestInput(digest);
        if (!splitter.Run()) {
            failedPath = splitter.FailedOutput() == ProgramSplitter::Output::Program ? splitter.FailedProgramPath()
                                                                                     : remainderPath;
        }
        warnings = splitter.ReturnWarnings();
    }
    warnings.insert(warnings.end(), plan.warnings.begin(), plan.warnings.end());
    // Closed before the list is shown, so the user can open the files from there at once. The
    // close writes the remainder file's last text, so only then is the run known to be complete.
    input.Close();
    if (!remainder.Close() && failedPath.empty()) failedPath = remainderPath;
    bool finished = failedPath.empty();
    if (!finished) {
        interaction.ReportWriteFailure(failedPath);
    } else if (const std::string differing = options.prove && !(digested && ProvenByDigest(settings, digest.Finish()))
                                                 ? UnprovenFile(settings)
                                                 : std::string();
               !differing.empty()) {
        interaction.ReportProofFailure(differing);
        finished = false;
    } else {
        if (!warnings.empty()) interaction.ReportWarnings(warnings);
        interaction.ShowFileList(fileList);
    }

    // What the list did not hand out (a run stopped early) is freed here.
    while (void* text = fileList.Pop()) FreePathText(text);
    return finished;
}

}  // namespace tesslin
