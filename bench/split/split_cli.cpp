// Splits one NC file with the default settings, without any dialog, and reports the run:
//   tesslin_split_bench INPUT
// prints "programs=N wall_s=S peak_kib=K" and ends with 0 when the run succeeded.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tesslin/engine.h"

namespace {

// The file list is counted and freed; a missing input is not asked for again.
class HeadlessInteraction : public tesslin::SplitInteraction {
public:
    bool PickInputFile(std::string&) override { return false; }
    void ShowFileList(tesslin::CFifo& fileList) override {
        while (void* text = fileList.Pop()) {
            ++programs;
            tesslin::FreePathText(text);
        }
    }
    long programs = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s INPUT\n", argv[0]);
        return 2;
    }
    tesslin::SplitSettings settings;
    tesslin::ApplyDefaultSettings(settings);
    settings.inputPath = argv[1];

    HeadlessInteraction interaction;
    const auto start = std::chrono::steady_clock::now();
    const bool finished = tesslin::SplitPrograms(settings, interaction);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("programs=%ld wall_s=%.3f peak_kib=%ld\n", interaction.programs, wall.count(), usage.ru_maxrss);
    return finished ? 0 : 1;
}
