// Splits one NC file with the default settings, without any dialog, with or without the proof:
//   tesslin_proof_bench INPUT prove|noprove
// prints "programs=N cpu_s=S wall_s=W peak_kib=K" for the run and ends with 0 when it succeeded.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "tesslin/engine.h"

namespace {

// Takes processor and wall clock readings right around one SplitPrograms call, so argument checks
// and settings stay out of the times. The interaction object answers for the user during that
// call: it declines to pick a file and drains the result list into a count that main prints
// afterwards.
class HeadlessInteraction : public tesslin::SplitInteraction {
public:
    bool PickInputFile(std::string&) override { return false; }
    void ShowFileList(tesslin::CFifo& fileList) override {
        // A null from Pop ends the loop; each text popped before it is counted, then freed.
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
    // User and system time are added: 1.6 s and 2.7 s give 3 + 1300000 / 1e6 = 4.3.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "prove") != 0 && std::strcmp(argv[2], "noprove") != 0)) {
        std::fprintf(stderr, "usage: %s INPUT prove|noprove\n", argv[0]);
        return 2;
    }
    tesslin::SplitSettings settings;
    // Defaults come first so they cannot overwrite the input path.
    tesslin::ApplyDefaultSettings(settings);
    settings.inputPath = argv[1];
    tesslin::SplitOptions options;
    options.prove = std::strcmp(argv[2], "prove") == 0;

    HeadlessInteraction interaction;
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const bool finished = tesslin::SplitPrograms(settings, interaction, options);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    const double cpu = CpuSeconds() - cpuStart;

    // ru_maxrss is the peak of the whole process, in KiB on Linux, not of the split alone.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("programs=%ld cpu_s=%.3f wall_s=%.3f peak_kib=%ld\n", interaction.programs, cpu, wall.count(),
                usage.ru_maxrss);
    return finished ? 0 : 1;
}
