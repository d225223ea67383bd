// Splits one NC file with the default settings, without any dialog, and reports the run:
//   tesslin_split_bench INPUT [noprove]
// prints "programs=N cpu_s=C wall_s=S peak_kib=K" and ends with 0 when the run succeeded.
// "noprove" leaves out the split's proof, to measure what the proof costs.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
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
    void ReportProofFailure(const std::string& path) override { std::fprintf(stderr, "proof failed: %s\n", path.c_str()); }
    long programs = 0;
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "noprove") != 0)) {
        std::fprintf(stderr, "usage: %s INPUT [noprove]\n", argv[0]);
        return 2;
    }
    tesslin::SplitSettings settings;
    tesslin::ApplyDefaultSettings(settings);
    settings.inputPath = argv[1];

    tesslin::SplitOptions options;
    options.prove = argc == 2;

    HeadlessInteraction interaction;
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const bool finished = tesslin::SplitPrograms(settings, interaction, options);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    const double cpu = CpuSeconds() - cpuStart;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("programs=%ld cpu_s=%.3f wall_s=%.3f peak_kib=%ld\n", interaction.programs, cpu, wall.count(),
                usage.ru_maxrss);
    return finished ? 0 : 1;
}
