#include "tesslin/split_programs.h"

#include <cstring>

#include "path_text.h"
#include "platform/text_file.h"
#include "program_splitter.h"
#include "tesslin/output_path.h"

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

bool SplitPrograms(SplitSettings& settings, SplitInteraction& interaction) {
    platform::TextFile input;
    while (!input.OpenForRead(settings.inputPath)) {
        std::string picked;
        if (!interaction.PickInputFile(picked)) return false;
        settings.inputPath = picked;
    }
    platform::TextFile remainder;
    if (!remainder.OpenForWrite(OutputPath(settings.inputPath, "_etc"))) return false;

    CFifo fileList;
    bool finished = false;
    {
        ProgramSplitter splitter(settings, input, remainder, fileList);
        finished = splitter.Run();
    }
    // Closed before the list is shown, so the user can open the files from there at once.
    input.Close();
    remainder.Close();
    if (finished) interaction.ShowFileList(fileList);

    // What the list did not hand out (a run stopped early) is freed here.
    while (void* text = fileList.Pop()) FreePathText(text);
    return finished;
}

}  // namespace tesslin
